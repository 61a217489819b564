#pragma once
// A temporary folder with hal.vul, a vented hall ("Hal RWA" in column 1), for the study
// command tests to write their study files into.
#include "files/project_file.hpp"
#include "input/catalogue.hpp"
#include "model/project_fixture.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quarvelix::testing {

class StudyFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Project project;
        set_variant(project, 1, QStringLiteral("Hal RWA"),
                    {{row::vent_area, QStringLiteral("12")},
                     {row::inlet_area, QStringLiteral("18")},
                     {row::exhaust_points, QStringLiteral("6")}});
        add_variants(project);
        ASSERT_TRUE(save_project_file(project, path(QStringLiteral("hal.vul"))));
    }

    // More variants for hal.vul, before it is saved.
    virtual void add_variants(Project& /*project*/) {}

    QString path(const QString& name) const { return dir.filePath(name); }

    QString study(const QString& name, const QString& json) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json.toUtf8());
        return path(name);
    }

    QTemporaryDir dir;
};

} // namespace quarvelix::testing
