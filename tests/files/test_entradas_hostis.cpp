#include "support/FicheirosTeste.h"
#include "support/Fixture.h"

#include "app/ContextoValidacao.h"
#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "files/Reconhecimento.h"
#include "sdd/ValidaFicheiro.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

// Whatever the user picks, recognition and validation answer with a result, a message or
// an error list; the file itself is never touched unless the user accepts a repair.
class HostileInputs : public QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        banking::carrega_tabelas();
    }
    // Recognises and, when recognised, validates; returns pesquisa_ref's and the
    // validator's results.
    std::pair<int, int> corre(const QString& caminho) {
        files::define_ficheiro_corrente(caminho);
        QString codope;
        const int r = files::pesquisa_ref(&codope);
        if (r != 1)
            return {r, 0};
        // Whether a repair is offered depends on the bytes: answer No if it is.
        for (int i = 0; i < 3; ++i)
            ui.respostas.push_back(app::Resposta::Nao);
        // As the validation screen runs it.
        app::ContextoValidacao contexto;
        contexto.mostrada = true;
        contexto.codope_cabecalho = codope;
        const int v = sdd::VALIDA_FIC(contexto);
        ui.respostas.clear();
        return {r, v};
    }
};

TEST_F(HostileInputs, NeverACrashNorAChange) {
    QByteArray binario(64 * 1024, Qt::Uninitialized);
    QRandomGenerator gerador(1234);
    for (char& c : binario)
        c = static_cast<char>(gerador.bounded(256));
    struct Caso {
        const char* nome;
        QByteArray bytes;
        int reconhecimento;
    };
    const Caso casos[] = {
        {"vazio", QByteArray(), 0},
        {"binario", binario, -1},
        {"zeros", QByteArray(1024 * 1024, '\0'), 0},
        {"50 MB sem fim de linha", "PS21" + QByteArray(16, '0') + "\r" + QByteArray(50 * 1024 * 1024, 'x'), 1},
        {"10 milhoes de PS2", "PS2PS2PS2PS2PS2PS2PS2\r\n" + QByteArray("PS2").repeated(10'000'000), 1},
        {"ean de lixo", "1" + QByteArray(70, 'z') + "\r\n" + QByteArray(500, '\n'), 1},
    };
    for (const auto& c : casos) {
        const QString f = app("TRANSFER/hostil.dat");
        escreve(f, c.bytes);
        const auto [reconhecido, validado] = corre(f);
        if (c.reconhecimento >= 0) {
            EXPECT_EQ(reconhecido, c.reconhecimento) << c.nome;
        }
        if (reconhecido == 1) {
            EXPECT_TRUE(validado == 1 || validado == 9) << c.nome << " " << validado;
        }
        EXPECT_TRUE(le(f) == c.bytes) << c.nome;
    }
}

TEST_F(HostileInputs, FileGoneOrNotAFile) {
    EXPECT_EQ(corre(app("TRANSFER")).first, 9);
    EXPECT_EQ(corre(app("TRANSFER/nao-existe.for")).first, 9);

    // Chosen and recognised, then deleted before the validation runs.
    escreve(app("TRANSFER/some.for"), testes::ficheiro_ps2(2));
    files::define_ficheiro_corrente(app("TRANSFER/some.for"));
    ASSERT_EQ(files::pesquisa_ref(), 1);
    QFile::remove(app("TRANSFER/some.for"));
    app::ContextoValidacao contexto;
    EXPECT_EQ(sdd::VALIDA_FIC(contexto), 9);
    EXPECT_EQ(contexto.falha, app::FalhaValidacao::Ficheiro);
    EXPECT_FALSE(QFileInfo::exists(app("TRANSFER/some.for")));
}

} // namespace
