/*
 * Defines the shared globals; resetGlobals repeats their starting values, so a new global or a
 * changed default must be entered in both places.
 */
#include "app/globals.h"

std::int32_t whichLevelSelected = 0;
std::int32_t WhichLevel = 0;
std::int32_t WhichLevelLoad = 0;
std::int32_t open_check = 0;
bool soundPlay = false;
std::int32_t soundbg = 0;
eng::Size2 ResolutionSize{0, 0};
float Device_Resosultion_Height = 0.f;

void resetGlobals() {
    whichLevelSelected = 0;
    WhichLevel = 0;
    WhichLevelLoad = 0;
    open_check = 0;
    soundPlay = false;
    soundbg = 0;
    ResolutionSize = {0, 0};
    Device_Resosultion_Height = 0.f;
}
