/*
 * Reads a lane's two levels from the lane manager on each call, with names and ranges from a fixed
 * table.
 */
#include "plugin/synth/vstxsynth/ReadParameterDispatcher.h"

#include "plugin/synth/vstxsynth/LaneManager.h"

namespace velmar::sorvik::plugin::cadrix {

namespace {
const IParameter::ParameterDescription kLevels[] = {
    {"L Level", -32767, 32767, 0},
    {"R Level", -32767, 32767, 0},
};
} // namespace

ReadParameterDispatcher::ReadParameterDispatcher(LaneManager* laneManager, int lane)
    : laneManager_(laneManager), lane_(lane) {
    names_.addParameterDescriptions(kLevels, 2);
}

int32_t ReadParameterDispatcher::getParameter(int32_t id) {
    // The id is also the channel number, so the rows of kLevels must keep this order.
    if ((id == 0 || id == 1) && laneManager_)
        return laneManager_->getAudioLevel(lane_, id);
    return 0;
}

} // namespace velmar::sorvik::plugin::cadrix
