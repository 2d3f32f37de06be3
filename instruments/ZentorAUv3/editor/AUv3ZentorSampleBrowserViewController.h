#pragma once

// Zentor's pad sample browser: the factory samples grouped by sound set (one per game
// title, matched by the top-level folder at the start of the sample's path), for one of
// the twelve pads; a pad's sample is parameter pad x 12.

#include <memory>

#include "sampleimport/PadSampleBrowserViewController.h"

using AUv3ZentorSampleItem = PadSampleItem;

class AUv3ZentorSampleBrowserViewController : public PadSampleBrowserViewController {
public:
    static constexpr int kParameterStride = 12;

    explicit AUv3ZentorSampleBrowserViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);

    static PadSampleBrowserSettings zentorSettings();
    void viewDidLoad() override;
};
