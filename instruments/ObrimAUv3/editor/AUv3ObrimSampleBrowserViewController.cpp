/*
 * Fills in the settings of the shared pad sample browser and passes them to the base class, which
 * does the remaining work. The one change made after loading is a white background, set after the
 * base class has built its view.
 */
#include "AUv3ObrimSampleBrowserViewController.h"

// Static, because the constructor calls it for the base class argument before this object exists.
PadSampleBrowserSettings AUv3ObrimSampleBrowserViewController::obrimSettings() {
    PadSampleBrowserSettings settings;
    // The hi-hat and cymbal rows show that label and keys may differ.
    settings.categories = {{"Kick", "Kick", "Kick"},   {"Snare", "Snare", "Snare"}, {"Clap", "Clap", "Clap"},
                           {"Closed HH", "CHat", "C Hat"}, {"Open HH", "OHat", "O Hat"}, {"Tom", "Tom", "Tom"},
                           {"Cymbal", "Cym", "Cym"},   {"Perc", "Perc", "Perc"},    {"Hit", "Hit", "Hit"},
                           {"Vocal", "Vocal", "Vocal"}, {"SE", "SE", "SE"},          {"Loop", "Loop", "Loop"}};
    settings.match = PadSampleBrowserSettings::Match::Anywhere;
    settings.parameterStride = kParameterStride;
    settings.missingName = "N/A";
    settings.cellIdentifier = "AUv3ObrimSampleBrowserCell";
    // The system fill colour.
    settings.selectedCellColor = ui::Color(120 / 255.0, 120 / 255.0, 128 / 255.0, 0.2);
    settings.indexNeedsTarget = true;
    return settings;
}

AUv3ObrimSampleBrowserViewController::AUv3ObrimSampleBrowserViewController(
    const std::shared_ptr<au::AudioUnit>& audioUnit)
    : PadSampleBrowserViewController(audioUnit, obrimSettings()) {}

void AUv3ObrimSampleBrowserViewController::viewDidLoad() {
    PadSampleBrowserViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
}
