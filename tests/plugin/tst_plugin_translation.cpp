// The translation file beside the host, through the real load of the
// plug-in (dlopen): a file that renames "&Copy" changes the edit fields'
// context menu; a missing file changes nothing; a file that cannot be read
// or understood is reported by name, the built-in texts stay, and the host
// lives on.
//
// The plug-in looks for the file in its host executable's folder, so each
// case runs a copy of this program, acting as the host, in a folder of its
// own.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <unistd.h>

namespace {

const char *const kProbe = "VORTA_PROBE_LIBRARY";

QStringList editMenu()
{
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList out;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            out << a->text().section(u'\t', 0, 0);
    return out;
}

// The host's part: load the plug-in, tell what the edit menu says, unload.
int probe(int argc, char **argv)
{
    QApplication app(argc, argv);
    void *handle = dlopen(qgetenv(kProbe).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 3;
    }
    std::printf("menu=%s\n", qPrintable(editMenu().join(u'|')));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(handle, "LibExit"));
    if (!libExit)
        return 4;
    libExit();
    dlclose(handle);
    std::printf("host alive\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestPluginTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadWithTranslationFile_data()
    {
        QTest::addColumn<QString>("kind");          // none, file, folder, unreadable
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("copyItem");      // the edit menu's "&Copy" item
        QTest::addColumn<QString>("warning");       // in the host's error output; empty: none
        QTest::newRow("no file") << "none" << QByteArray() << "&Copiar" << QString();
        QTest::newRow("renames &Copy") << "file" << QByteArray("[Portugues]\n&Copy=Copiar &texto\n")
                                       << "Copiar &texto" << QString();
        QTest::newRow("folder of that name") << "folder" << QByteArray() << "&Copiar" << "é uma pasta";
        QTest::newRow("not a translation file") << "file" << QByteArray("\xff\xfe\x00\x01 binary\n", 12)
                                                << "&Copiar" << "UTF-8";
        QTest::newRow("a line not understood") << "file" << QByteArray("[pt]\n&Copy Copiar\n") << "&Copiar"
                                               << "linha 2";
        QTest::newRow("no permission to read") << "unreadable" << QByteArray("[pt]\n&Copy=X\n") << "&Copiar"
                                               << "traducaodevexpress.ini";
    }
    void loadWithTranslationFile()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, copyItem);
        QFETCH(QString, warning);
        if (kind == QLatin1String("unreadable") && geteuid() == 0)
            QSKIP("root reads any file; the folder and content cases stand for it");

        QTemporaryDir dir;
        const QString host = dir.filePath(QStringLiteral("host"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), host));
        QVERIFY(QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString file = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(file));
        } else if (kind != QLatin1String("none")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            if (kind == QLatin1String("unreadable"))
                QVERIFY(QFile::setPermissions(file, {}));
        }

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kProbe), QCoreApplication::applicationDirPath() + "/libvortaadiant.so");
        run.setProcessEnvironment(env);
        run.start(host, {});
        QVERIFY(run.waitForFinished(60000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        const QString err = QString::fromUtf8(run.readAllStandardError());
        const QString seen = QStringLiteral("exit %1 (%2)\nout: %3\nerr: %4")
                                 .arg(run.exitCode())
                                 .arg(run.exitStatus() == QProcess::NormalExit ? "normal" : "crashed", out, err);
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(seen));
        QVERIFY2(out.contains(QStringLiteral("host alive")), qPrintable(seen));
        const QStringList menu = out.section(QStringLiteral("menu="), 1).section(u'\n', 0, 0).split(u'|');
        QVERIFY2(menu.contains(copyItem), qPrintable(seen));
        QVERIFY2(menu.contains(QStringLiteral("Selecionar tudo")), qPrintable(seen));
        if (warning.isEmpty()) {
            QVERIFY2(!err.contains(QStringLiteral("traducaodevexpress")), qPrintable(seen));
        } else {
            QVERIFY2(err.contains(file), qPrintable(seen));
            QVERIFY2(err.contains(warning), qPrintable(seen));
        }
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kProbe))
        return probe(argc, argv);
    QApplication app(argc, argv);
    TestPluginTranslation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plugin_translation.moc"
