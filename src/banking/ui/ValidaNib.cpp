/*
 * Turns the NIB checks (verifica_nib, verifica_nib_pontos) into screen behaviour: validaNib works
 * on four line edits and answers true or false, while validaNib1 and validaNibalt check a dotted
 * NIB and return it rebuilt, or an empty string. On a refused NIB, mensagem_nib supplies the
 * message, foco_de picks the EcraNib's configured FocoNib for that result, and aplica_foco carries
 * it out. Each entry point catches std::exception and only logs it as error 5, and a missing
 * widget is logged as error 91, so callers just see false or an empty string.
 */
#include "banking/ui/ValidaNib.h"

#include "app/Log.h"
#include "app/Mensagens.h"
#include "banking/Nib.h"

#include <QLineEdit>
#include <QWidget>

#include <exception>

namespace quorvel::banking {

namespace {

// A null widget is ignored, so a FocoNib whose widget was not set does nothing; with mostra the
// widget is made visible before it takes the focus.
void foca(QWidget* w, bool mostra) {
    if (!w)
        return;
    if (mostra)
        w->setVisible(true);
    w->setFocus();
}

void aplica_foco(const EcraNib& ecra, FocoNib foco) {
    switch (foco) {
    case FocoNib::Nenhum:
        break;
    case FocoNib::Banco:
        foca(ecra.banco, false);
        break;
    case FocoNib::Conta:
        foca(ecra.conta, false);
        break;
    case FocoNib::Widget:
        foca(ecra.widget_foco, true);
        break;
    }
}

// Correcto and NibIncorrecto have no configurable target, so they leave the focus where it is.
FocoNib foco_de(const EcraNib& ecra, ResultadoNib resultado) {
    switch (resultado) {
    case ResultadoNib::BancoVazio:
        return ecra.foco_banco_vazio;
    case ResultadoNib::BancoInexistente:
        return ecra.foco_banco_inexistente;
    case ResultadoNib::ContaVazia:
        return ecra.foco_conta_vazia;
    case ResultadoNib::Correcto:
    case ResultadoNib::NibIncorrecto:
        break;
    }
    return FocoNib::Nenhum;
}

// One log line per fault, built by texto_erro from the routine name, an error number and the
// description; nothing is shown to the user.
void regista_falha(const QString& rotina, int numero, const QString& descricao) {
    app::regista_log(app::texto_erro(rotina, numero, descricao));
}

// The editor variants: message and focus for a refused NIB, the dotted NIB otherwise.
QString conclui_editor(const NibVerificado& r, const EcraNib& ecra) {
    if (r.resultado == ResultadoNib::Correcto)
        return r.nib_pontos;
    app::mostra_mensagem(0, mensagem_nib(r.resultado), 1);
    aplica_foco(ecra, foco_de(ecra, r.resultado));
    return {};
}

} // namespace

bool validaNib(const EcraNib& ecra) {
    try {
        if (!ecra.banco || !ecra.balcao || !ecra.conta || !ecra.ckdg) {
            regista_falha(ecra.rotina, 91, QStringLiteral("Objecto não definido"));
            return false;
        }
        // The fields are written back before the result is tested, so a refused NIB also leaves
        // its padded bank, branch and account in the screen.
        const NibVerificado r = verifica_nib(ecra.banco->text(), ecra.balcao->text(), ecra.conta->text(),
                                             ecra.ckdg->text(), ecra.procura_banco);
        ecra.banco->setText(r.banco);
        ecra.balcao->setText(r.balcao);
        ecra.conta->setText(r.conta);
        if (r.resultado == ResultadoNib::Correcto)
            return true;
        app::mostra_mensagem(0, mensagem_nib(r.resultado), 1);
        aplica_foco(ecra, foco_de(ecra, r.resultado));
        return false;
    } catch (const std::exception& ex) {
        regista_falha(ecra.rotina, 5, QString::fromLocal8Bit(ex.what()));
        return false;
    }
}

QString validaNib1(const QString& nib_pontos, QWidget* csLabel_conta) {
    try {
        // No line edits are set, so the Banco and Conta focus targets do nothing here; only Widget
        // reaches csLabel_conta, and only when it is not null.
        EcraNib ecra;
        ecra.widget_foco = csLabel_conta;
        ecra.foco_banco_vazio = FocoNib::Widget;
        ecra.foco_conta_vazia = FocoNib::Widget;
        return conclui_editor(verifica_nib_pontos(nib_pontos, FormaPontos::SemPontos), ecra);
    } catch (const std::exception& ex) {
        regista_falha(QStringLiteral("validaNib1"), 5, QString::fromLocal8Bit(ex.what()));
        return {};
    }
}

QString validaNibalt(QLineEdit* txt_conta) {
    try {
        if (!txt_conta) {
            regista_falha(QStringLiteral("validaNibalt"), 91, QStringLiteral("Objecto não definido"));
            return {};
        }
        const NibVerificado r = verifica_nib_pontos(txt_conta->text(), FormaPontos::PorPosicao);
        EcraNib ecra;
        ecra.widget_foco = txt_conta;
        // Unlike validaNib1, a missing bank leaves the focus where it is; only a missing account
        // moves it to txt_conta.
        ecra.foco_banco_vazio = FocoNib::Nenhum;
        ecra.foco_conta_vazia = FocoNib::Widget;
        const QString nib = conclui_editor(r, ecra);
        // The entry field stays in view so the user can correct the NIB.
        if (r.resultado == ResultadoNib::NibIncorrecto)
            txt_conta->setVisible(true);
        return nib;
    } catch (const std::exception& ex) {
        regista_falha(QStringLiteral("validaNibalt"), 5, QString::fromLocal8Bit(ex.what()));
        return {};
    }
}

} // namespace quorvel::banking
