// A program that writes its recovery file and then waits to be killed, so that a test can
// see what a crashed program leaves behind.
#include "../typed_project.hpp"
#include "files/recovery_file.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    if (argc != 2)
        return 64;
    quarvelix::RecoveryFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.write(quarvelix::typed_project(QStringLiteral("/projecten/hal.vul")),
                    QDateTime::currentDateTimeUtc()))
        return 1;
    std::printf("herstelbestand\t%s\n", file.path().toUtf8().constData());
    std::fflush(stdout);
    QThread::sleep(120);
    return 0;
}
