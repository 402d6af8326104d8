// The trace of a headless run: JSON Lines, one record per driver event in
// the order they happened, plus state records on request. Every record
// starts with "t" (game seconds, 3 decimals), "frame" and "type".
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "host/headless/driver.h"

namespace trace {

// One event as its trace line, without the line end.
std::string eventRecord(const headless::Event& e);

// A "state" record of the driver's running scene at its current time.
std::string stateRecord(const headless::Driver& d);

class Writer {
  public:
    explicit Writer(std::ostream& out) : out_(out) {}

    // Writes every driver event not yet written.
    void flush(const headless::Driver& d);
    // Flushes, then writes a state record.
    void state(const headless::Driver& d);
    // False once a write failed.
    bool ok() const { return static_cast<bool>(out_); }

  private:
    void line(const std::string& record);
    std::ostream& out_;
    std::size_t written_ = 0;
};

}  // namespace trace
