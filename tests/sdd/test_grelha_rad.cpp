#include "sdd/ui/GrelhaRad.h"

#include "app/Mensagens.h"
#include "app/ui/GrelhaMarcavel.h"
#include "sdd/Rad.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace quorvel::testes {
namespace {

// A row of the received-authorisation list with the given number and debtor NIB.
QStringList linha(const QString& num_aut, const QString& nibdev) {
    QStringList l;
    for (int c = 1; c <= 20; ++c)
        l << QString();
    l[sdd::coluna_rad::num_aut - 1] = num_aut;
    l[sdd::coluna_rad::nibdev - 1] = nibdev;
    return l;
}

// The choice every record panel (clients, collection orders, the editor) takes from the list:
// the marked row, else the current one, else the first; a reference only when it is all
// digits; the NIB only on Yes and only when the row has a whole one.
TEST(RadChoice, ReferenceAndOnRequestTheNib) {
    ScriptedUi ui;
    app::GrelhaMarcavel g;
    sdd::formata_grid_rad(&g);
    EXPECT_FALSE(sdd::escolhe_rad(&g, QStringLiteral("P"), QStringLiteral("A")));
    EXPECT_TRUE(ui.mensagens.empty());

    g.define_linhas({linha(QStringLiteral("00000012348"), QStringLiteral("003506970001234567841")),
                     linha(QStringLiteral("12A"), QString()),
                     linha(QStringLiteral("00000099999"), QStringLiteral("0035069700099999"))});
    const struct {
        int marcada;
        app::Resposta resposta;
        const char* referencia;
        bool com_nib;
        const char* aviso; // "" when no notice
    } casos[] = {
        {-1, app::Resposta::Sim, "00000012348", true, ""},
        {0, app::Resposta::Nao, "00000012348", false, ""},
        {1, app::Resposta::Sim, "", false, "O NIB do devedor não está preenchido na Base de Dados RAD."},
        {2, app::Resposta::Sim, "00000099999", false, "O NIB do devedor não está preenchido na Base de Dados RAD."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.marcada);
        g.DesmarcaTodasLinhasGrid();
        if (c.marcada >= 0)
            g.MarcaLinha(c.marcada);
        ui.mensagens.clear();
        ui.respostas = {c.resposta};
        const auto e = sdd::escolhe_rad(&g, QStringLiteral("Pergunta"), QStringLiteral("Aviso"));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->referencia, QLatin1String(c.referencia));
        EXPECT_EQ(e->com_nib, c.com_nib);
        if (c.com_nib) {
            EXPECT_EQ(e->banco + e->balcao + e->conta + e->chdgt, QStringLiteral("003506970001234567841"));
        }
        const QStringList esperados = QLatin1String(c.aviso).isEmpty()
                                          ? QStringList{QStringLiteral("Pretende importar NIB do devedor?")}
                                          : QStringList{QStringLiteral("Pretende importar NIB do devedor?"),
                                                        QString::fromUtf8(c.aviso)};
        EXPECT_EQ(ui.textos(), esperados);
    }
}

} // namespace
} // namespace quorvel::testes
