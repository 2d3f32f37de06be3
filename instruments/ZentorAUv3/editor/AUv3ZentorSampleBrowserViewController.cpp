/*
 * Configures the shared pad sample browser with Zentor's sound sets and gives its navigation bar a
 * translucent default style.
 */
#include "AUv3ZentorSampleBrowserViewController.h"

#include "ZentorSoundSets.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"

PadSampleBrowserSettings AUv3ZentorSampleBrowserViewController::zentorSettings() {
    PadSampleBrowserSettings settings;
    // Each sound set becomes one category, in table order. Its prefix is compared with the start
    // of a sample's path, as the match mode below asks.
    for (const ZentorSoundSet& set : zentorSoundSets())
        settings.categories.push_back({set.title, set.prefix, set.indexTitle});
    settings.match = PadSampleBrowserSettings::Match::Prefix;
    // The stride turns a pad into its sample parameter: pad 3 uses parameter 36.
    settings.parameterStride = kParameterStride;
    settings.missingName = "";
    settings.cellIdentifier = "ZentorSampleBrowserCell";
    settings.selectedCellColor = ui::Color(212 / 255.0, 254 / 255.0, 255 / 255.0, 1.0);
    // The index is a fixed list of the sound sets' initials.
    settings.indexNeedsTarget = false;
    return settings;
}

AUv3ZentorSampleBrowserViewController::AUv3ZentorSampleBrowserViewController(
    const std::shared_ptr<au::AudioUnit>& audioUnit)
    : PadSampleBrowserViewController(audioUnit, zentorSettings()) {}

void AUv3ZentorSampleBrowserViewController::viewDidLoad() {
    PadSampleBrowserViewController::viewDidLoad();
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setBarStyle(ui::BarStyle::Default);
        navigation->navigationBar()->setTranslucent(true);
    }
}
