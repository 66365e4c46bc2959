/*
 * Builds the environment a command needs from the configuration and opens what its Necessidades
 * asks for, stopping at the first fault with the reason in Portuguese. prepara_ambiente runs
 * prepara, which works through these steps in order: read the configuration, apply the network,
 * load the tables, open the main database and active company through abre_base, and make sure the
 * report database exists. When a reason is set, prepara_ambiente drops the database and company,
 * so a refused Ambiente carries only motivo. recusa_ambiente turns that reason into an error line
 * and the not-executed status.
 */
#include "cli/Ambiente.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "cli/Saida.h"
#include "db/clsBaseDados.h"
#include "db/Esquema.h"
#include "db/Motor.h"

#include <QFileInfo>

namespace quorvel::cli {

namespace {

const QString selecao_empresas = QStringLiteral("\"Selecção de Empresas\"");

// The reason the main database and its active company cannot be used, "" when they can.
QString abre_base(const Necessidades& n, Ambiente& a) {
    const QString& ficheiro = app::estado().base_dados_terminal;
    // An active company implies the database, so n.empresa alone turns a missing file or a
    // database without tables into a refusal. With SeExistir and no company needed, both cases
    // return "" and leave a.bd null.
    const bool obrigatoria = n.empresa || n.base_dados == BaseDados::Obrigatoria;
    if (!db::existe_base_principal()) {
        if (!obrigatoria)
            return {};
        return QStringLiteral("a Base de Dados ") + ficheiro +
               QStringLiteral(" ainda não existe: inicie o programa e crie uma empresa em ") +
               selecao_empresas;
    }
    // The database is held in a unique_ptr until every check passes, so any early return closes it
    // when bd goes out of scope.
    auto bd = std::make_unique<db::clsBaseDados>();
    if (!bd->AbrirSemAviso(ficheiro))
        return QStringLiteral("não foi possível abrir a Base de Dados ") + db::nome_base_principal() +
               QStringLiteral(": ") + bd->motivoAbertura();
    // A database server's empty database: its tables are made when the program starts. Like a
    // file not made yet, it only stops a command that needs it.
    if (const auto tabela = db::existe_tabela(*bd, QStringLiteral("empresas")); tabela && !*tabela) {
        if (!obrigatoria)
            return {};
        return QStringLiteral("a Base de Dados ") + db::nome_base_principal() +
               QStringLiteral(" ainda não tem tabelas: inicie o programa, que as cria, e crie uma empresa em ") +
               selecao_empresas;
    }
    a.empresa = db::le_empresa_activa(*bd);
    if (n.empresa && !a.empresa.existe)
        return QStringLiteral("não há empresa activa: escolha uma em ") + selecao_empresas +
               QStringLiteral(" ou com quorvel-cli empresas activar CODIGO");
    // The company read is applied program-wide, as the program's start applies it, even when none
    // exists and none was required.
    db::aplica_empresa_activa(a.empresa);
    a.bd = std::move(bd);
    return {};
}

QString prepara(const Necessidades& n, Ambiente& a) {
    auto& e = app::estado();
    // The configuration is read first: the application directory, network and database file names
    // checked below all come from app::estado() after this call.
    app::LeConfig();
    if (e.path_aplicacao.isEmpty())
        return QStringLiteral("Directoria da aplicação não definida");
    const QString rede = app::le_rede_utilizador();
    // A saved network is applied whether or not the command needs it. Only a command with n.rede
    // is refused when none is saved.
    if (!rede.isEmpty())
        app::define_aplicacao(rede);
    else if (n.rede)
        return QStringLiteral("a rede bancária ainda não foi escolhida (inicie o programa e escolha-a)");
    if (n.tabelas && !banking::carrega_tabelas())
        return QStringLiteral("as tabelas de bancos e de códigos de operação de ") + e.path_aplicacao +
               QStringLiteral(" não puderam ser carregadas");
    if (n.empresa || n.base_dados != BaseDados::Nenhuma) {
        const QString motivo = abre_base(n, a);
        if (!motivo.isEmpty())
            return motivo;
    }
    // This check comes last, after the main database has opened. manutencaodeBD is asked to create
    // the databases, and the file is then checked again.
    if (n.relatorios && !QFileInfo::exists(e.base_dados_report)) {
        // A home where the program never started: the databases are made as the program
        // makes them at its start.
        db::manutencaodeBD();
        if (!QFileInfo::exists(e.base_dados_report))
            return QStringLiteral("a Base de Dados de relatórios ") + e.base_dados_report +
                   QStringLiteral(" não existe e não pôde ser criada");
    }
    return {};
}

} // namespace

Ambiente::Ambiente() = default;
Ambiente::~Ambiente() = default;
Ambiente::Ambiente(Ambiente&&) noexcept = default;
Ambiente& Ambiente::operator=(Ambiente&&) noexcept = default;

Ambiente prepara_ambiente(const Necessidades& n) {
    Ambiente a;
    a.motivo = prepara(n, a);
    // abre_base stores a.empresa before its company check, so a failed step may leave it filled.
    // Both are cleared here.
    if (!a.pronto()) {
        a.bd.reset();
        a.empresa = {};
    }
    return a;
}

int recusa_ambiente(const Ambiente& a) {
    // Any environment fault gives saida_nao_executado, after one line prefixed with the program
    // name.
    escreve(stderr, QStringLiteral("quorvel-cli: ") + a.motivo + u'\n');
    return saida_nao_executado;
}

} // namespace quorvel::cli
