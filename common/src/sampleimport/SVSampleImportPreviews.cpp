// Previews of the sample import screens: the Local tab's press-to-preview and the play
// buttons of the sample list. Both play through one player at a time.
#include <filesystem>

#include "sampleimport/SVSampleImportScreens.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/SampleList.h"

namespace {

using fnd::NotificationCenter;

// Plays `path` at `volume`; `ended` hears the end of the file, observed under `owner`.
// A path that cannot be played still starts a (silent, endless) preview.
std::shared_ptr<av::Player> startPreview(const std::string& path, float volume, NotificationCenter::ObserverId& observer,
                                         NotificationCenter::Handler ended, const void* owner) {
    auto player = av::Player::playerWithURL(fnd::URL::fileURL(path));
    player->setVolume(volume);
    observer = NotificationCenter::defaultCenter().addObserver(av::PlayerItemDidPlayToEndTimeNotification,
                                                               player->currentItem().get(), std::move(ended), owner);
    player->play();
    return player;
}

void endObservation(NotificationCenter::ObserverId& observer) {
    if (observer != 0)
        NotificationCenter::defaultCenter().removeObserver(observer);
    observer = 0;
}

// Stops a preview and the observation of its end.
void stopPreview(std::shared_ptr<av::Player>& player, NotificationCenter::ObserverId& observer) {
    endObservation(observer);
    if (player)
        player->pause();
    player.reset();
}

} // namespace

// ---- sample list screen

void SVSampleImportViewController::sampleImportCellPlayButtonPushed(SVSampleImportViewCell& cell) {
    if (!tableView_)
        return;
    if (const auto path = tableView_->indexPathForCell(cell))
        playRow(path->row);
}

void SVSampleImportViewController::playRow(size_t row) {
    const auto shown = rows();
    if (row >= shown.size())
        return;
    destroyAVPlayer();
    std::string path;
    if (auto* library = sampleimport::sampleLibraryOf(plugin_)) {
        std::lock_guard lock(library->mutex());
        if (auto* list = library->manager().getListByDomain(domain_))
            path = list->getSamplePath(shown[row].second);
    }
    player_ = startPreview(path, kPreviewVolume, playerObserver_,
                           [this](const fnd::Notification& n) { itemDidFinishPlaying(n); }, this);
    playingFileIndexPath_ = ui::IndexPath::forRow(row, 0);
    // The reload changes the play images; the chosen row stays selected (cells take it
    // from selectedRow_).
    if (tableView_)
        tableView_->reloadData();
}

void SVSampleImportViewController::itemDidFinishPlaying(const fnd::Notification&) {
    endObservation(playerObserver_);
    playingFileIndexPath_.reset();
    if (tableView_)
        tableView_->reloadData();
}

void SVSampleImportViewController::destroyAVPlayer() {
    if (player_)
        stopPreview(player_, playerObserver_);
}

// ---- import screen, Local tab

void SVSampleImportTabViewController::previewStartRequested(const fnd::Notification& notification) {
    if (mode_ != 0 && mode_ != 2)
        return;
    const fnd::Value& info = notification.userInfo;
    if (!info.isDictionary() || !info.contains(SVFinderFileSelectedFilePath) ||
        !info[SVFinderFileSelectedFilePath].isString())
        return;
    const std::string path = info[SVFinderFileSelectedFilePath].asString();
    if (path.empty())
        return;
    // Files here are always local: the path plays as it is (one that is missing or
    // cannot be decoded gives a silent preview).
    playPreview_(path);
}

void SVSampleImportTabViewController::previewEndRequested(const fnd::Notification&) {
    if (mode_ != 0 && mode_ != 2)
        return;
    disposePreview_();
}

void SVSampleImportTabViewController::playPreview_(const std::string& path) {
    disposePreview_();
    // Registered under the player's slot, not the screen, so that will-appear's renewal
    // of the browser observations leaves it alone.
    player_ = startPreview(
        path, kPreviewVolume, playerObserver_,
        [this](const fnd::Notification&) {
            endObservation(playerObserver_);
            player_.reset();
        },
        &player_);
}

void SVSampleImportTabViewController::disposePreview_() { stopPreview(player_, playerObserver_); }
