/*
 * Drives the NIB validators against a real widget form. FormNib builds length-limited fields for
 * bank, branch, account and check digits, plus a name field and a hidden label. Its ecra() hands
 * these to the validator as an EcraNib, with a routine name used in log lines. SetUp loads the
 * bank table, which validaNib searches, and leaves focus on the name field. Each test then judges
 * the result from the return value, the padded texts written back, the focused widget and the
 * single recorded message box.
 */
#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "banking/ui/ValidaNib.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace quorvel::banking {
namespace {

// A small entry form with the four NIB fields, a name field and an account label.
class FormNib final : public QWidget {
public:
    FormNib() {
        auto* l = new QVBoxLayout(this);
        // Iterates over the addresses of the member pointers, so all five edits are created and
        // laid out in the same order.
        for (auto** e : {&banco, &balcao, &conta, &ckdg, &nome}) {
            *e = new QLineEdit(this);
            l->addWidget(*e);
        }
        banco->setObjectName(QStringLiteral("slb_manforn_banco"));
        balcao->setObjectName(QStringLiteral("slb_manforn_balcao"));
        conta->setObjectName(QStringLiteral("slb_manforn_conta"));
        ckdg->setObjectName(QStringLiteral("slb_manforn_ckdg"));
        // These lengths match the padded widths validaNib writes back, for example 0010, 0001 and
        // 00012345678.
        banco->setMaxLength(4);
        balcao->setMaxLength(4);
        conta->setMaxLength(11);
        ckdg->setMaxLength(2);
        etiqueta = new QLabel(QStringLiteral("0901.0001.00012345678.77"), this);
        etiqueta->setObjectName(QStringLiteral("csLabel_conta"));
        l->addWidget(etiqueta);
        // Starts hidden, so the editor tests can see whether validaNib1 shows it.
        etiqueta->hide();
    }

    void preenche(const QString& b, const QString& bl, const QString& c, const QString& ck) {
        banco->setText(b);
        balcao->setText(bl);
        conta->setText(c);
        ckdg->setText(ck);
    }

    EcraNib ecra() const {
        EcraNib e;
        e.banco = banco;
        e.balcao = balcao;
        e.conta = conta;
        e.ckdg = ckdg;
        // The routine name starts the log line written when a field is missing.
        e.rotina = QStringLiteral("frm_manforn.validanib");
        return e;
    }

    QLineEdit *banco, *balcao, *conta, *ckdg, *nome;
    QLabel* etiqueta;
};

class ValidaNibUi : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        ASSERT_EQ(CARREGA_BANCOS(), 1);
        form = std::make_unique<FormNib>();
        form->show();
        // Makes the form the active window, so focus changes made by the validators can be read
        // back through focusWidget.
        QApplication::setActiveWindow(form.get());
        // The user was typing in the name field before the check.
        form->nome->setFocus();
    }
    void TearDown() override {
        form.reset();
        QuorvelTest::TearDown();
    }

    // Saves a picture of the form for people to look at, when asked to.
    void fotografa(const QString& nome) const {
        const QString pasta = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (pasta.isEmpty())
            return;
        QDir().mkpath(pasta);
        form->grab().save(pasta + QStringLiteral("/valida_nib_") + nome + QStringLiteral(".png"));
    }

    // The single information box shown, or "" when none or more.
    QString mensagem_unica() const {
        // With zero or several boxes, the result is a "<n mensagens>" text that no expected
        // message equals, so the comparison fails and shows the count.
        if (ui.mensagens.size() != 1)
            return QStringLiteral("<%1 mensagens>").arg(ui.mensagens.size());
        const auto& m = ui.mensagens[0];
        EXPECT_EQ(m.titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(m.icone, app::Icone::Informacao);
        return m.texto;
    }

    std::unique_ptr<FormNib> form;
};

TEST_F(ValidaNibUi, CorrectNibWritesThePaddedFields) {
    // The leading blank in the account becomes a zero when padded to 11 digits. On success focus
    // stays where the user left it.
    form->preenche(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral(" 12345678"),
                   QStringLiteral("82"));
    EXPECT_TRUE(validaNib(form->ecra()));
    EXPECT_TRUE(ui.mensagens.empty());
    EXPECT_EQ(form->banco->text(), QStringLiteral("0010"));
    EXPECT_EQ(form->balcao->text(), QStringLiteral("0001"));
    EXPECT_EQ(form->conta->text(), QStringLiteral("00012345678"));
    EXPECT_EQ(form->ckdg->text(), QStringLiteral("82"));
    EXPECT_EQ(form->focusWidget(), form->nome);
    fotografa(QStringLiteral("correcto"));
}

TEST_F(ValidaNibUi, RefusalsWithMessageAndFocus) {
    struct Caso {
        const char* nome;
        const char16_t *banco, *conta, *ckdg;
        FocoNib foco_banco_vazio;
        const char16_t* mensagem;
        int foco; // 0 name field (unchanged), 1 bank, 2 account
    };
    // Bank 0000 counts as an empty bank and account 0 as an empty account.
    const Caso casos[] = {
        {"banco vazio, sem foco", u"", u"12345678", u"82", FocoNib::Nenhum, u"Introduza código do banco", 0},
        {"banco vazio, foco no banco", u"0000", u"12345678", u"82", FocoNib::Banco,
         u"Introduza código do banco", 1},
        {"banco inexistente", u"11", u"12345678", u"82", FocoNib::Nenhum, u"Não existe o código de banco", 1},
        {"conta vazia", u"10", u"0", u"82", FocoNib::Nenhum, u"Introduza o número da conta", 2},
        {"NIB incorrecto", u"10", u"12345678", u"83", FocoNib::Banco, u"NIB incorrecto.", 0},
        // Computed check digits "07": the single digit typed does not match.
        {"um digito", u"35", u"67", u"7", FocoNib::Banco, u"NIB incorrecto.", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.mensagens.clear();
        form->nome->setFocus();
        form->preenche(QString::fromUtf16(c.banco), QStringLiteral("1"), QString::fromUtf16(c.conta),
                       QString::fromUtf16(c.ckdg));
        // Only foco_banco_vazio is changed here. With the other defaults, an unknown bank moves
        // focus to the bank field and an empty account to the account field.
        EcraNib ecra = form->ecra();
        ecra.foco_banco_vazio = c.foco_banco_vazio;
        EXPECT_FALSE(validaNib(ecra));
        EXPECT_EQ(mensagem_unica(), QString::fromUtf16(c.mensagem));
        // Indexed by the foco column of each case.
        QWidget* const focos[] = {form->nome, form->banco, form->conta};
        EXPECT_EQ(form->focusWidget(), focos[c.foco]);
        // Padded values are written back even when the NIB is refused.
        EXPECT_EQ(form->banco->text().size(), 4);
        EXPECT_EQ(form->balcao->text(), QStringLiteral("0001"));
        EXPECT_EQ(form->conta->text().size(), 11);
        EXPECT_EQ(form->ckdg->text(), QString::fromUtf16(c.ckdg));
        fotografa(QString::fromLatin1(c.nome).replace(u' ', u'_').replace(u',', u'_'));
    }
}

TEST_F(ValidaNibUi, EanInstancesLeaveTheAccountFocusAlone) {
    form->preenche(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("82"));
    EcraNib ecra = form->ecra();
    ecra.foco_banco_vazio = FocoNib::Banco;
    // With focus set to Nenhum, each refusal still shows its box but leaves focus on the name
    // field.
    ecra.foco_banco_inexistente = FocoNib::Nenhum;
    ecra.foco_conta_vazia = FocoNib::Nenhum;
    EXPECT_FALSE(validaNib(ecra));
    EXPECT_EQ(mensagem_unica(), QStringLiteral("Introduza o número da conta"));
    EXPECT_EQ(form->focusWidget(), form->nome);

    ui.mensagens.clear();
    form->preenche(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("12345678"),
                   QStringLiteral("44"));
    EXPECT_FALSE(validaNib(ecra));
    EXPECT_EQ(mensagem_unica(), QStringLiteral("Não existe o código de banco"));
    EXPECT_EQ(form->focusWidget(), form->nome);

    // Without the lookup the same bank is accepted.
    ui.mensagens.clear();
    // Bank 0011 is unknown, but its check digits 44 are correct, so only the lookup refused it.
    ecra.procura_banco = false;
    EXPECT_TRUE(validaNib(ecra));
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(ValidaNibUi, MissingFieldOnlyLogs) {
    EcraNib ecra = form->ecra();
    ecra.ckdg = nullptr;
    // A missing field is not shown to the user; only a log line with the routine name is written.
    EXPECT_FALSE(validaNib(ecra));
    EXPECT_TRUE(ui.mensagens.empty());
    ASSERT_FALSE(linhas_log().isEmpty());
    EXPECT_TRUE(
        ultimo_de(linhas_log()).startsWith(QStringLiteral("Function frm_manforn.validanib( Erro nr.91 - ")));
}

TEST_F(ValidaNibUi, ValidaNib1OfTheEditor) {
    // The account part has 8 digits instead of 11, so the NIB is refused and the label stays
    // hidden.
    EXPECT_EQ(validaNib1(QStringLiteral("0901.0001.12345678.77"), form->etiqueta),
              QString()); // short account
    EXPECT_EQ(mensagem_unica(), QStringLiteral("NIB incorrecto."));
    EXPECT_FALSE(form->etiqueta->isVisible());
    EXPECT_EQ(form->focusWidget(), form->nome);

    ui.mensagens.clear();
    // Dots are removed before bank, branch, account and digits are taken; no bank lookup.
    EXPECT_EQ(validaNib1(QStringLiteral("0011.0001.00012345678.44"), form->etiqueta),
              QStringLiteral("0011.0001.00012345678.44"));
    // Undotted input comes back in the dotted form.
    EXPECT_EQ(validaNib1(QStringLiteral("0901000100012345678.77"), form->etiqueta),
              QStringLiteral("0901.0001.00012345678.77"));
    EXPECT_TRUE(ui.mensagens.empty());

    EXPECT_EQ(validaNib1(QStringLiteral("0000.0001.00012345678.77"), form->etiqueta), QString());
    EXPECT_EQ(mensagem_unica(), QStringLiteral("Introduza código do banco"));
    // For an empty bank, the label is shown and given focus, unlike the refusal for wrong digits.
    EXPECT_TRUE(form->etiqueta->isVisible());
    EXPECT_EQ(form->focusWidget(), form->etiqueta);
    fotografa(QStringLiteral("editor_banco_vazio"));
}

TEST_F(ValidaNibUi, ValidaNibaltOfTheEditor) {
    // The name field is reused as the editor's text box; validaNibalt reads the NIB from the line
    // edit it receives.
    QLineEdit* txt_conta = form->nome;
    txt_conta->setObjectName(QStringLiteral("txt_conta"));
    form->conta->setFocus();

    txt_conta->setText(QStringLiteral("0901.0001.00012345678.77"));
    EXPECT_EQ(validaNibalt(txt_conta), QStringLiteral("0901.0001.00012345678.77"));
    EXPECT_TRUE(ui.mensagens.empty());

    // Hidden first to show that a refusal makes the text box visible again.
    txt_conta->hide();
    txt_conta->setText(QStringLiteral("0901.0001.00012345678.78"));
    EXPECT_EQ(validaNibalt(txt_conta), QString());
    EXPECT_EQ(mensagem_unica(), QStringLiteral("NIB incorrecto."));
    EXPECT_TRUE(txt_conta->isVisible());
    // Focus stays on the widget that had it before; the text box is shown but not focused.
    EXPECT_EQ(form->focusWidget(), form->conta);

    ui.mensagens.clear();
    txt_conta->setText(QStringLiteral("0000.0001.00012345678.77"));
    EXPECT_EQ(validaNibalt(txt_conta), QString());
    EXPECT_EQ(mensagem_unica(), QStringLiteral("Introduza código do banco"));
    EXPECT_EQ(form->focusWidget(), form->conta);
    fotografa(QStringLiteral("editor_nib_incorrecto"));
}

} // namespace
} // namespace quorvel::banking
