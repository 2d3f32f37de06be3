// Previews of the sample import screens: the Local tab's press-to-preview and the play
// buttons of the sample list. Both play through one player at a time.
#include <filesystem>

#include "sampleimport/SVSampleImportScreens.h"
#include "samples/CorvoSampleLibrary.h"
#include "samples/SampleList.h"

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
    // A path that cannot be played still starts a (silent, endless) preview.
    player_ = av::Player::playerWithURL(fnd::URL::fileURL(path));
    player_->setVolume(kPreviewVolume);
    playerObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        av::PlayerItemDidPlayToEndTimeNotification, player_->currentItem().get(),
        [this](const fnd::Notification& n) { itemDidFinishPlaying(n); }, this);
    player_->play();
    playingFileIndexPath_ = ui::IndexPath::forRow(row, 0);
    // The reload changes the play images; the chosen row stays selected (cells take it
    // from selectedRow_).
    if (tableView_)
        tableView_->reloadData();
}

void SVSampleImportViewController::itemDidFinishPlaying(const fnd::Notification&) {
    if (playerObserver_ != 0)
        fnd::NotificationCenter::defaultCenter().removeObserver(playerObserver_);
    playerObserver_ = 0;
    playingFileIndexPath_.reset();
    if (tableView_)
        tableView_->reloadData();
}

void SVSampleImportViewController::destroyAVPlayer() {
    if (!player_)
        return;
    player_->pause();
    if (playerObserver_ != 0)
        fnd::NotificationCenter::defaultCenter().removeObserver(playerObserver_);
    playerObserver_ = 0;
    player_.reset();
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
    player_ = av::Player::playerWithURL(fnd::URL::fileURL(path));
    player_->setVolume(kPreviewVolume);
    // Registered under the player's slot, not the screen, so that will-appear's renewal
    // of the browser observations leaves it alone.
    playerObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        av::PlayerItemDidPlayToEndTimeNotification, player_->currentItem().get(),
        [this](const fnd::Notification&) {
            fnd::NotificationCenter::defaultCenter().removeObserver(playerObserver_);
            playerObserver_ = 0;
            player_.reset();
        },
        &player_);
    player_->play();
}

void SVSampleImportTabViewController::disposePreview_() {
    if (playerObserver_ != 0)
        fnd::NotificationCenter::defaultCenter().removeObserver(playerObserver_);
    playerObserver_ = 0;
    if (player_)
        player_->pause();
    player_.reset();
}
