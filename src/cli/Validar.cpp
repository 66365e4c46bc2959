#include "cli/Validar.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "cli/CliInterface.h"
#include "db/EmpresaActiva.h"
#include "db/clsBaseDados.h"
#include "files/Reconhecimento.h"
#include "files/Validacao.h"

#include <QFileInfo>

#include <cstdio>

namespace quorvel::cli {

namespace {

constexpr int EXIT_USAGE = 64;

// Keeps what the validation screen's fields would show.
class Campos final : public files::ObservadorValidacao {
public:
    void conta(const QString& t) override { m_conta = t; }
    void reg(const QString& t) override { m_reg = t; }
    void soma_importancias(const QString& t) override { m_soma = t; }
    void importancia_total(const QString& t) override { m_total = t; }

    QString m_conta;
    QString m_reg = QStringLiteral("0");
    QString m_soma = QStringLiteral("0,00");
    QString m_total = QStringLiteral("0,00");
};

// The program's configuration without its window: paths, network, reference tables and
// the active company.
void prepara(const QString& credor, bool com_credor) {
    auto& e = app::estado();
    app::LeConfig();
    const QString rede = app::le_rede_utilizador();
    if (!rede.isEmpty())
        app::define_aplicacao(rede);
    banking::carrega_tabelas();
    if (QFileInfo(e.base_dados_terminal).isFile()) {
        db::clsBaseDados bd;
        if (bd.AbrirSemAviso(e.base_dados_terminal))
            db::aplica_empresa_activa(db::le_empresa_activa(bd));
    }
    if (com_credor)
        e.id_cred_empresa = credor;
}

} // namespace

int comando_validar(const QStringList& args) {
    QString ficheiro, credor;
    bool gravar = false, com_credor = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--gravar-reparado")) {
            gravar = true;
        } else if (a == QStringLiteral("--credor")) {
            if (i + 1 >= args.size())
                return -EXIT_USAGE;
            credor = args[++i];
            com_credor = true;
        } else if (a.startsWith(QStringLiteral("--")) || !ficheiro.isEmpty()) {
            return -EXIT_USAGE;
        } else {
            ficheiro = a;
        }
    }
    if (ficheiro.isEmpty())
        return -EXIT_USAGE;

    CliInterface ui(gravar);
    app::instala_interface(&ui);
    prepara(credor, com_credor);
    auto& e = app::estado();
    e.operacao_corrente = QStringLiteral("VO");
    Campos campos;
    e.observador_validacao = &campos;
    e.observador_erros = [](const QString& linha) { escreve(stdout, linha + u'\n'); };

    const QString caminho = QFileInfo(ficheiro).absoluteFilePath();
    files::define_ficheiro_corrente(caminho);
    int resultado = 0;
    if (!QFileInfo(caminho).isFile() || files::pesquisa_ref() != 1) {
        escreve(stderr, QStringLiteral("O ficheiro seleccionado tem um formato que não pode ser validado\n"));
        resultado = -3;
    } else {
        const int r = files::VALIDA_FIC();
        const bool ps2 = e.formato_ficheiro == QStringLiteral("PS2");
        QString fim = QStringLiteral("Ficheiro: ") + caminho + QStringLiteral("\nTipo: ") + e.formato_ficheiro +
                      QStringLiteral("\nCorrectos: ") + QString::number(e.registos_correctos) +
                      QStringLiteral("\nErrados: ") + QString::number(e.registos_errados) +
                      QStringLiteral("\nRegistos: ") + QString::number(e.registos_esperados) + u'\n';
        if (ps2)
            fim += QStringLiteral("Importância Total: ") + campos.m_total + QStringLiteral("\nSoma das Importâncias: ") +
                   campos.m_soma + QStringLiteral("\nReg.: ") + campos.m_reg + u'\n';
        fim += QStringLiteral("Resultado: ") + QString::number(r) + u'\n';
        escreve(stdout, fim);
        resultado = r == 1 ? (e.registos_errados == 0 ? 0 : 1) : 2;
    }
    std::fflush(stdout);
    e.observador_erros = nullptr;
    e.observador_validacao = nullptr;
    app::instala_interface(nullptr);
    return resultado < 0 ? -resultado : resultado;
}

} // namespace quorvel::cli
