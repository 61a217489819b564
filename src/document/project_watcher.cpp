#include "document/project_watcher.hpp"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace quarvelix {

ProjectWatcher::ProjectWatcher(const Project& project, QObject* parent)
    : QObject(parent), project_(project), seen_revision_(project.revision()) {
    // Before every wait of the window's thread: nothing can be painted or saved in between
    // that the watcher has not seen.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ProjectWatcher::look);
}

void ProjectWatcher::look() {
    const std::uint64_t revision = project_.revision();
    if (revision == seen_revision_)
        return;
    seen_revision_ = revision;
    emit project_changed();
}

} // namespace quarvelix
