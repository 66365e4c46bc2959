/*
 * Tests the day log and the message routine. regista_log appends a "dd/MM/yyyy hh:mm:ss;user;text"
 * line, ending in CRLF and written as UTF-8, to LOG/<yyyy-MM-dd>.log, with the date taken from the
 * pinned clock in estado(). texto_erro builds the error line form. mostra_mensagem turns a type
 * and a style into the text, icon, buttons and wait that the fixture's ui stub records, and
 * returns a result per style.
 */
#include "support/Fixture.h"

#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"

#include <QDir>
#include <QFile>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

class Log : public QuorvelTest {};

TEST_F(Log, LineFormAndDayFiles) {
    // Two seconds either side of midnight land in two different files. The first line has an empty
    // user field because utilizador is set only afterwards. Semicolons inside the text are written
    // as they are.
    app::estado().agora_fixo = QDateTime(QDate(2026, 11, 30), QTime(23, 59, 58));
    app::regista_log(QStringLiteral("primeira"));
    app::estado().utilizador = QStringLiteral("clara");
    app::estado().agora_fixo = QDateTime(QDate(2026, 12, 1), QTime(0, 0, 1));
    app::regista_log(QStringLiteral("segunda; com acentuação"));

    EXPECT_EQ(le(app("LOG/2026-11-30.log")), QByteArray("30/11/2026 23:59:58;;primeira\r\n"));
    EXPECT_EQ(le(app("LOG/2026-12-01.log")),
              QStringLiteral("01/12/2026 00:00:01;clara;segunda; com acentuação\r\n").toUtf8());
}

TEST_F(Log, LinesAreAppended) {
    app::regista_log(QStringLiteral("a"));
    app::regista_log(QStringLiteral("b"));
    EXPECT_EQ(linhas_log(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// With the LOG folder gone, the line is dropped: no file is created and no message is shown.
TEST_F(Log, MissingFolderLosesTheLineQuietly) {
    ASSERT_TRUE(QDir(app("LOG")).removeRecursively());
    app::regista_log(QStringLiteral("perdida"));
    EXPECT_FALSE(QFileInfo::exists(app::ficheiro_log_do_dia()));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(Log, ErrorLineForm) {
    EXPECT_EQ(app::texto_erro(QStringLiteral("valida_nib"), 13, QStringLiteral("Type mismatch")),
              QStringLiteral("Function valida_nib( Erro nr.13 - Type mismatch)"));
}

class Mensagens : public QuorvelTest {};

TEST_F(Mensagens, KindsAndStyles) {
    const QString anomalia = QStringLiteral("Foi detectada uma anomalia na execução da Quorvel: \n\nfalhou");
    const QString desculpa = QStringLiteral("Pedimos desculpa. Neste momento não podemos satisfazer o seu pedido.");
    struct Caso {
        int tipo, estilo;
        const char* texto;
        int resultado;
        bool mostra;
        QString esperado;
        app::Icone icone;
        int espera;
    };
    // Type 0 shows the text as given. Type 998 wraps it in the anomaly sentence. Types 999 and 50
    // ignore it and show the apology. Empty or blank text shows nothing. Style 1 uses the
    // information icon and returns 1. Styles 9 and 10 are critical and wait 3 seconds. Style 5
    // shows nothing.
    const Caso casos[] = {
        {0, 1, "aviso", 1, true, QStringLiteral("aviso"), app::Icone::Informacao, 0},
        {998, 0, "falhou", 0, true, anomalia, app::Icone::Critico, 0},
        {999, 1, "ignorado", 1, true, desculpa, app::Icone::Informacao, 0},
        {50, 0, "ignorado", 0, true, desculpa, app::Icone::Critico, 0},
        {0, 0, "", 0, false, QString(), app::Icone::Critico, 0},
        {0, 9, "   ", 0, false, QString(), app::Icone::Critico, 0},
        {0, 9, "grave", 0, true, QStringLiteral("grave"), app::Icone::Critico, 3},
        // The start-up's fatal failure: shown as 9; the start-up returns its failure to main(),
        // which ends the program, so the message box does not.
        {999, 10, "ignorado", 0, true, desculpa, app::Icone::Critico, 3},
        {0, 5, "nada", 0, false, QString(), app::Icone::Nenhum, 0},
    };
    for (const auto& c : casos) {
        ui.mensagens.clear();
        // The ui stub accumulates across calls, so each case starts with no messages and no wait.
        ui.segundos_esperados = 0;
        EXPECT_EQ(app::mostra_mensagem(c.tipo, QString::fromUtf8(c.texto), c.estilo), c.resultado);
        ASSERT_EQ(ui.mensagens.size(), c.mostra ? 1u : 0u) << c.tipo << "/" << c.estilo;
        if (c.mostra) {
            EXPECT_EQ(ui.mensagens[0].texto, c.esperado);
            EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(ui.mensagens[0].icone, c.icone);
            EXPECT_EQ(ui.mensagens[0].botoes, app::Botoes::Ok);
        }
        EXPECT_EQ(ui.segundos_esperados, c.espera);
    }
}

} // namespace
