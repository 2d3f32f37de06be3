#pragma once

// Obrim's pad sample browser: the factory samples in twelve drum categories (a sample joins
// every category whose key its path contains), for one of the sixteen parts; a part's
// sample is parameter part x 13. The panel also keeps one that is not shown, to find a
// part's sample among the categories for its sample screen.

#include <memory>

#include "sampleimport/PadSampleBrowserViewController.h"

using AUv3ObrimSampleItem = PadSampleItem;

class AUv3ObrimSampleBrowserViewController : public PadSampleBrowserViewController {
public:
    static constexpr int kParameterStride = 13;

    explicit AUv3ObrimSampleBrowserViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);

    static PadSampleBrowserSettings obrimSettings();
    void viewDidLoad() override;
};
