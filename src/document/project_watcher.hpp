#pragma once

#include "input/project.hpp"

#include <QObject>
#include <cstdint>

namespace quarvelix {

// Tells once, whenever the event loop is about to wait, that the project changed since it last
// told: whatever changed it (an edit, a paste, undo, a finished run, an open). What shows the
// project listens here, so no command has to remember which view to repaint.
class ProjectWatcher : public QObject {
    Q_OBJECT
public:
    explicit ProjectWatcher(const Project& project, QObject* parent = nullptr);

    // Looks now instead of at the next wait; tells when the project changed.
    void look();

signals:
    void project_changed();

private:
    const Project& project_;
    std::uint64_t seen_revision_ = 0;
};

} // namespace quarvelix
