/*
 * Gives each test its own temporary tree and a program reset to a known state. SetUp copies the
 * application data into <raiz>/app and creates <raiz>/bd. It points the program's home, database
 * and XDG variables there before LeConfig runs, so the configuration sees them. In server mode it
 * also creates a schema and names it in QUORVEL_BASE_DADOS. TearDown undoes this in reverse:
 * program state, that variable, the schema and finally the folder.
 */
#include "support/Fixture.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "db/EmpresaActiva.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace quorvel::testes {

void QuorvelTest::SetUp() {
    m_raiz = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_raiz->isValid());
    ASSERT_TRUE(app::prepara_arvore_trabalho(app(), QStringLiteral(QUORVEL_SOURCE_DATA)));
    QDir().mkpath(bd());
    qputenv("QUORVEL_HOME", app().toUtf8());
    qputenv("QUORVEL_DBPATH", bd().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_raiz->path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (m_raiz->path() + QStringLiteral("/etc")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_raiz->path() + QStringLiteral("/share")).toUtf8());
    // Every test starts on local files, unless the whole suite runs on the server; those that
    // need a server otherwise say so themselves.
    qunsetenv("QUORVEL_BASE_DADOS");
    if (modo_servidor()) {
        m_esquema = std::make_unique<EsquemaServidor>();
        // A fatal failure here ends SetUp early, and gtest then skips the test body.
        ASSERT_TRUE(m_esquema->criado()) << m_esquema->erro().toStdString();
        qputenv("QUORVEL_BASE_DADOS", m_esquema->ligacao().toUtf8());
    }
    app::reinicia_estado();
    app::estado().agora_fixo = QDateTime(QDate(2026, 12, 10), QTime(10, 30, 0));
    app::LeConfig();
    app::define_aplicacao(QStringLiteral("VRZ"));
}

void QuorvelTest::TearDown() {
    app::reinicia_estado();
    qunsetenv("QUORVEL_BASE_DADOS");
    m_esquema.reset();
    m_raiz.reset();
}

void QuorvelTest::escolhe_empresa(qint64 codigo) const {
    if (em_servidor())
        EXPECT_TRUE(db::grava_empresa_do_utilizador(codigo, false));
}

QString QuorvelTest::app(const QString& relativo) const {
    const QString base = m_raiz->path() + QStringLiteral("/app");
    return relativo.isEmpty() ? base : base + u'/' + relativo;
}

QString QuorvelTest::bd(const QString& relativo) const {
    const QString base = m_raiz->path() + QStringLiteral("/bd");
    return relativo.isEmpty() ? base : base + u'/' + relativo;
}

// Each line keeps everything from its third ';' field on, so "d;u;text;more" gives "text;more".
QStringList QuorvelTest::linhas_log() const {
    QStringList out;
    const QString texto = QString::fromUtf8(le(app::ficheiro_log_do_dia()));
    for (const QString& l : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << l.section(u';', 2);
    return out;
}

void QuorvelTest::escreve(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(bytes);
}

void QuorvelTest::captura(QWidget* w, const QString& nome) {
    const QString pasta = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    // Does nothing when the variable is unset or the widget is null.
    if (pasta.isEmpty() || !w)
        return;
    QDir().mkpath(pasta);
    w->grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}

QByteArray QuorvelTest::le(const QString& caminho) {
    QFile f(caminho);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace quorvel::testes
