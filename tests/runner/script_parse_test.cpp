// The script language as a tester writes it: what parses to which command,
// and the message each kind of bad line gives.
#include <gtest/gtest.h>

#include "host/headless/script.h"

namespace {

using Op = script::Command::Op;

// A failed parse is recorded as a non-fatal failure carrying the parser's message, and the caller
// gets an empty script instead of a dereferenced empty result. Callers therefore check the command
// count with ASSERT_EQ before they index into commands.
script::Script parsed(const std::string& text) {
    std::string error;
    auto s = script::parse(text, "t.vms", error);
    EXPECT_TRUE(s) << error;
    return s ? *s : script::Script{};
}

TEST(ScriptParse, CommentsBlankLinesAndLineEndsAreIgnored) {
    const auto s = parsed("\xEF\xBB\xBF# start\n\n  wait 1.5  # a comment\r\n\t\nframes 3\n");
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].op, Op::Wait);
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 1.5);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].op, Op::Frames);
    EXPECT_EQ(s.commands[1].count, 3);
    EXPECT_EQ(s.commands[1].line, 5);
}

TEST(ScriptParse, EveryCommandWithItsDefaults) {
    const auto s = parsed(
        "down 10 20\nmove 1.5 -2 3\nup 4 5\ncancel 6 7 1\ntap 384 512\n"
        "drag 0 0 100 50\ndrag 0 0 100 50 4\nrub 300 400 12\nkey back\nbackground\n"
        "foreground\nanswer isIconLoaded YES\nanswer bannerHeight\ndump\nseed 42\n"
        "screenshot shot.png\n");
    ASSERT_EQ(s.commands.size(), 16u);
    // The list follows the order of the script text, so its index is also the command's index in
    // the checks below. A command inserted in the middle of the text shifts all the later indexes.
    const std::vector<Op> ops = {Op::Down,    Op::Move,       Op::Up,         Op::Cancel,
                                 Op::Tap,     Op::Drag,       Op::Drag,       Op::Rub,
                                 Op::BackKey, Op::Background, Op::Foreground, Op::Answer,
                                 Op::Answer,  Op::Dump,       Op::Seed,       Op::Screenshot};
    for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(s.commands[i].op, ops[i]) << i;
    // A pointer left out is 0, as in "down 10 20", while the third number of "move 1.5 -2 3" is
    // the pointer and stays out of points. Negative coordinates are accepted.
    EXPECT_EQ(s.commands[0].pointer, 0);
    EXPECT_EQ(s.commands[1].pointer, 3);
    EXPECT_EQ(s.commands[1].points, (std::vector<float>{1.5f, -2.f}));
    // The first drag gives no N and gets 10; the second gives 4. The same count field also holds
    // the number for frames, rub and seed.
    EXPECT_EQ(s.commands[5].count, 10);
    EXPECT_EQ(s.commands[5].points, (std::vector<float>{0, 0, 100, 50}));
    EXPECT_EQ(s.commands[6].count, 4);
    EXPECT_EQ(s.commands[7].count, 12);
    EXPECT_EQ(s.commands[11].word, "isIconLoaded");
    EXPECT_EQ(s.commands[11].text, "YES");
    // An answer with a method but no text is valid and gives an empty string; only a bare "answer"
    // is an error, as the table below shows.
    EXPECT_EQ(s.commands[12].text, "");
    EXPECT_EQ(s.commands[14].count, 42);
    EXPECT_EQ(s.commands[15].text, "shot.png");
}

TEST(ScriptParse, ExpectSceneNamesTheLayerClass) {
    const auto s = parsed("expect scene HiddenObject  # the school's\n");
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].op, Op::ExpectScene);
    EXPECT_EQ(s.commands[0].text, "HiddenObject");
}

TEST(ScriptParse, AnswerTakesTheRestOfTheLine) {
    // Spaces before the text and before the # are dropped, but the two spaces between "two" and
    // "words" must survive, so the text can't be rebuilt from split words.
    const auto s = parsed("answer isAlertLoaded   two  words here  # not this\n");
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].text, "two  words here");
}

// One row of the error table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct BadLine {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
// Without it, a failure would show the row as raw bytes.
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << '"' << b.text << '"';
}

class ScriptParseErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseErrors, NamesFileAndLine) {
    std::string error;
    const auto s = script::parse(std::string("wait 1\n# fine so far\n") + GetParam().text +
                                     "\n"
                                     "wait 1\n",
                                 "play.vms", error);
    EXPECT_FALSE(s);
    EXPECT_EQ(error, GetParam().message);
}

// Messages are compared whole, so a change of wording in the parser needs the same change here.
// Range rows sit just outside a limit where they can: 4294967296 is one above the largest seed,
// and a drag of 0 moves is one below its minimum, though frames accepts 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParseErrors,
    ::testing::Values(
        BadLine{"UnknownCommand", "jump 1 2", "play.vms:3: unknown command 'jump'"},
        BadLine{"CommandsAreCaseSensitive", "Wait 1", "play.vms:3: unknown command 'Wait'"},
        BadLine{"WaitWithoutSeconds", "wait", "play.vms:3: usage: wait S"},
        BadLine{"WaitWithTwoNumbers", "wait 1 2", "play.vms:3: usage: wait S"},
        BadLine{"WaitWithAWord", "wait soon", "play.vms:3: bad number 'soon' for S"},
        BadLine{"WaitNotANumber", "wait nan", "play.vms:3: bad number 'nan' for S"},
        BadLine{"NegativeWait", "wait -1", "play.vms:3: S must be from 0 to 3600 seconds, got -1"},
        BadLine{"FractionalFrames", "frames 2.5",
                "play.vms:3: bad number '2.5' for N (a whole number)"},
        BadLine{"NegativeFrames", "frames -3", "play.vms:3: N must be from 0 to 216000, got -3"},
        BadLine{"TapMissingY", "tap 10", "play.vms:3: usage: tap X Y"},
        BadLine{"TapWordForY", "tap 10 y", "play.vms:3: bad number 'y' for Y"},
        BadLine{"TapCommaDecimal", "tap 10,5 3", "play.vms:3: bad number '10,5' for X"},
        // Found by the mutation test: finite as a double, endless as a float.
        BadLine{"TapBeyondAFloat", "tap 1e39 3", "play.vms:3: bad number '1e39' for X"},
        BadLine{"DownTooManyArguments", "down 1 2 3 4", "play.vms:3: usage: down X Y [P]"},
        BadLine{"NegativePointer", "up 1 2 -1", "play.vms:3: P must be from 0 to 1000, got -1"},
        BadLine{"DragMissingY2", "drag 1 2 3", "play.vms:3: usage: drag X1 Y1 X2 Y2 [N]"},
        BadLine{"DragWordForY2", "drag 1 2 3 z", "play.vms:3: bad number 'z' for Y2"},
        BadLine{"DragNoMoves", "drag 1 2 3 4 0", "play.vms:3: N must be from 1 to 100000, got 0"},
        BadLine{"RubMissingCount", "rub 1 2", "play.vms:3: usage: rub X Y N"},
        BadLine{"UnknownKey", "key home", "play.vms:3: unknown key 'home' (only back)"},
        BadLine{"KeyWithoutName", "key", "play.vms:3: usage: key back"},
        BadLine{"DumpWithArgument", "dump now", "play.vms:3: usage: dump (no arguments)"},
        BadLine{"AnswerWithoutMethod", "answer", "play.vms:3: usage: answer METHOD TEXT..."},
        BadLine{"AnswerToAVoidMethod", "answer ShowAlertAD yes",
                "play.vms:3: 'ShowAlertAD' is not a string query of the host (isIconLoaded, "
                "isAlertLoaded, bannerHeight)"},
        BadLine{"SeedTooLarge", "seed 4294967296",
                "play.vms:3: N must be from 0 to 4294967295, got 4294967296"},
        BadLine{"ScreenshotWithoutFile", "screenshot", "play.vms:3: usage: screenshot FILE"},
        BadLine{"ExpectWithoutWhat", "expect", "play.vms:3: usage: expect scene NAME"},
        BadLine{"ExpectSceneWithoutName", "expect scene", "play.vms:3: usage: expect scene NAME"},
        BadLine{"ExpectSceneTwoNames", "expect scene A B", "play.vms:3: usage: expect scene NAME"},
        BadLine{"ExpectSomethingElse", "expect level 3", "play.vms:3: usage: expect scene NAME"},
        BadLine{"NotUtf8", "tap \xff\xfe 1", "play.vms:3: not UTF-8 text"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return std::string(p.param.name); });

TEST(ScriptLoad, UnreadableFileIsNotALineError) {
    std::string error;
    // Starts as false so that the check below proves load itself set it. The flag lets a caller
    // tell a file that can't be read from a script with a bad line.
    bool readFailed = false;
    EXPECT_FALSE(script::load("/nonexistent/play.vms", error, readFailed));
    EXPECT_TRUE(readFailed);
    EXPECT_NE(error.find("/nonexistent/play.vms"), std::string::npos) << error;
}

}  // namespace
