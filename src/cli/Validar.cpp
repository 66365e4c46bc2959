#include "cli/Validar.h"

#include "app/ContextoValidacao.h"
#include "app/Estado.h"
#include "cli/Ambiente.h"
#include "cli/Argumentos.h"
#include "cli/CliInterface.h"
#include "cli/Saida.h"
#include "files/Reconhecimento.h"
#include "sdd/ValidaFicheiro.h"

#include <QFileInfo>

namespace quorvel::cli {

namespace {

// Keeps what the validation screen's fields would show, and writes the error list as it
// grows.
class Campos final : public app::ObservadorValidacao {
public:
    void conta(const QString& t) override { m_conta = t; }
    void reg(const QString& t) override { m_reg = t; }
    void soma_importancias(const QString& t) override { m_soma = t; }
    void importancia_total(const QString& t) override { m_total = t; }
    void erro(const QString& linha) override { escreve(stdout, escapa(linha) + u'\n'); }

    QString m_conta;
    QString m_reg = QStringLiteral("0");
    QString m_soma = QStringLiteral("0,00");
    QString m_total = QStringLiteral("0,00");
};

} // namespace

int comando_validar(const QStringList& args) {
    const ArgumentosValidar a = le_argumentos_validar(args);
    if (!a.erro.isEmpty())
        return erro_uso(a.erro);

    CliInterface ui(a.gravar);
    app::instala_interface(&ui);
    struct Repoe {
        ~Repoe() { app::instala_interface(nullptr); }
    } repoe;
    Ambiente ambiente = prepara_ambiente({.base_dados = BaseDados::SeExistir});
    if (!ambiente.pronto())
        return recusa_ambiente(ambiente);
    auto& e = app::estado();
    if (a.com_credor) {
        // The creditor identification given replaces the active company's for EAN files.
        ambiente.empresa.id_cred = a.credor;
    }
    const QString caminho = QFileInfo(a.ficheiro).absoluteFilePath();
    files::define_ficheiro_corrente(caminho);
    QString codope_cabecalho;
    if (!QFileInfo(caminho).isFile() ||
        files::pesquisa_ref(&codope_cabecalho) != files::formato_reconhecido) {
        escreve(stderr, QStringLiteral("O ficheiro seleccionado tem um formato que não pode ser validado\n"));
        return saida_ilegivel;
    }

    Campos campos;
    // Shown as the validation screen shows it: the error list is written as it grows.
    app::ContextoValidacao contexto(&campos);
    contexto.mostrada = true;
    contexto.codope_cabecalho = codope_cabecalho;
    contexto.id_cred = ambiente.empresa.id_cred;
    const int r = sdd::VALIDA_FIC(contexto);
    if (contexto.falha == app::FalhaValidacao::Ambiente)
        return saida_nao_executado;
    if (contexto.falha == app::FalhaValidacao::Ficheiro)
        return saida_ilegivel;

    const bool ps2 = e.formato_ficheiro == QStringLiteral("PS2");
    QString fim = QStringLiteral("Ficheiro: ") + escapa(caminho) + QStringLiteral("\nTipo: ") +
                  e.formato_ficheiro + QStringLiteral("\nCorrectos: ") +
                  QString::number(contexto.registos_correctos) + QStringLiteral("\nErrados: ") +
                  QString::number(contexto.registos_errados) + QStringLiteral("\nRegistos: ") +
                  QString::number(contexto.registos_esperados) + u'\n';
    if (ps2)
        fim += QStringLiteral("Importância Total: ") + campos.m_total +
               QStringLiteral("\nSoma das Importâncias: ") + campos.m_soma + QStringLiteral("\nReg.: ") +
               campos.m_reg + u'\n';
    fim += QStringLiteral("Resultado: ") + QString::number(r) + u'\n';
    escreve(stdout, fim);
    if (r != app::validacao_valida)
        return saida_erros_graves;
    return contexto.registos_errados == 0 ? saida_ok : saida_com_errados;
}

} // namespace quorvel::cli
