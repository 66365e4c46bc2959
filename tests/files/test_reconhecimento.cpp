#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include "app/Estado.h"
#include "files/Reconhecimento.h"

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

class Reconhecimento : public QuorvelTest {};

TEST_F(Reconhecimento, FormatFromTheFirstBytes) {
    struct Caso {
        const char* nome;
        QByteArray bytes;
        int resultado;
        const char* formato;
    };
    const QByteArray ean_linha = "1" + QByteArray(59, '0') + "\r\n";
    // A line starting with '1' is EAN even when PS2 follows; a 60-byte EAN line plus CR LF gives
    // 1, one byte shorter gives 7.
    const Caso casos[] = {
        {"ps2", testes::ficheiro_ps2(1, "05"), 1, "PS2"},
        {"ps2 de 100 bytes", testes::ficheiro_ps2(1).left(100), 1, "PS2"},
        {"cr na posicao 11", "PS2101000\r\n" + QByteArray(200, '0'), 0, "???"},
        {"sem cr", QByteArray(300, 'P'), 0, "???"},
        {"comeca por 1", "1PS2" + QByteArray(60, '0') + "\r\n", 1, "EAN"},
        {"ean de 62", ean_linha, 1, "EAN"},
        {"ean de 61", ean_linha.left(59) + "\r\n", 7, "EAN"},
        {"nem 1 nem PS2", "ABCDEFGHIJKLMNOP\r\n", 9, "???"},
        {"vazio", QByteArray(), 0, "???"},
    };
    for (const auto& c : casos) {
        escreve(app("TRANSFER/f.dat"), c.bytes);
        files::define_ficheiro_corrente(app("TRANSFER/f.dat"));
        EXPECT_EQ(files::pesquisa_ref(), c.resultado) << c.nome;
        EXPECT_EQ(app::estado().formato_ficheiro, QLatin1String(c.formato)) << c.nome;
    }
    // Only the file name, without its folder, is kept as the current name.
    EXPECT_EQ(app::estado().nome_ficheiro_corrente, QStringLiteral("f.dat"));
}

TEST_F(Reconhecimento, OperationCodeOfThePs2Header) {
    escreve(app("TRANSFER/f.dat"), testes::ficheiro_ps2(2, "08"));
    files::define_ficheiro_corrente(app("TRANSFER/f.dat"));
    QString codope;
    ASSERT_EQ(files::pesquisa_ref(&codope), 1);
    EXPECT_EQ(codope, QStringLiteral("08"));
}

TEST_F(Reconhecimento, UnreadableFilesAreFaults) {
    for (const QString& caminho : {app("TRANSFER/nao-existe.dat"), app("TRANSFER")}) {
        files::define_ficheiro_corrente(caminho);
        // A missing file and a folder both give 9 and leave a log line naming pesquisa_ref.
        EXPECT_EQ(files::pesquisa_ref(), 9) << caminho.toStdString();
        EXPECT_TRUE(ultimo_de(linhas_log()).startsWith(QStringLiteral("Function pesquisa_ref( Erro nr.")));
    }
}

} // namespace
