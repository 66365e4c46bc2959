// quorvel-cli: the program's checks without a window, for scripts and batch work.

#include "app/Texto.h"
#include "banking/Nib.h"
#include "cli/Empresas.h"
#include "cli/Imprimir.h"
#include "cli/Ordem.h"
#include "cli/Rad.h"
#include "cli/Referencia.h"
#include "cli/Saida.h"
#include "cli/Sepa.h"
#include "cli/Terceiros.h"
#include "cli/Transferir.h"
#include "cli/Validar.h"
#include "db/Motor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

using namespace quorvel::cli;

// The text printed for --help on standard output, and after every argument fault on standard
// error. It also documents the exit statuses the commands return.
const char* const uso =
    "Utilização: quorvel-cli COMANDO [ARGUMENTOS]\n"
    "\n"
    "Comandos:\n"
    "  nib BANCO BALCAO CONTA [CD]   dígitos de controlo do NIB (banco, balcão e conta completados\n"
    "                                com zeros à esquerda para 4, 4 e 11 dígitos); com CD, diz se\n"
    "                                o NIB está correcto (saída 0) ou incorrecto (saída 1)\n"
    "  validar [--gravar-reparado] [--credor ID] [--json] [--] FICHEIRO\n"
    "                                reconhece e valida um ficheiro PS2 ou EAN como o ecrã de\n"
    "                                validação: lista os erros e o resumo; --credor=ID também é\n"
    "                                aceite e -- permite um FICHEIRO começado por \"-\"; --json\n"
    "                                escreve em vez disso um só objecto JSON numa linha (UTF-8),\n"
    "                                também quando o ficheiro não pôde ser validado\n"
    "  empresas listar [--csv]       lista as empresas por código: código, designação,\n"
    "                                identificação do credor e, com \"*\" (1 em CSV), a empresa\n"
    "                                activa deste utilizador\n"
    "  empresas activar CODIGO       torna activa a empresa CODIGO, como o ecrã \"Selecção de\n"
    "                                Empresas\", e escreve-a; saída 1 quando não há empresa com\n"
    "                                esse código\n"
    "  fornecedores listar [--csv]   lista os fornecedores da empresa activa (--csv: em CSV, para\n"
    "                                uma folha de cálculo ou para importar)\n"
    "  fornecedores importar [--actualizar] FICHEIRO.csv\n"
    "                                acrescenta os fornecedores de um CSV (\";\", cabeçalho com as\n"
    "                                colunas da tabela) com as regras do ecrã; grava tudo ou nada;\n"
    "                                --actualizar altera os códigos que já existem\n"
    "  pessoal listar [--csv]\n"
    "  pessoal importar [--actualizar] FICHEIRO.csv\n"
    "                                o mesmo para o pessoal\n"
    "  clientes listar [--csv]\n"
    "  clientes importar [--actualizar] FICHEIRO.csv\n"
    "                                o mesmo para os clientes; com identificação de credor na\n"
    "                                empresa activa, a referência interna só leva algarismos (até\n"
    "                                11) e a referência normalizada é calculada; dois clientes com\n"
    "                                a mesma referência interna são recusados\n"
    "  imprimir FICHEIRO --pdf SAIDA.pdf\n"
    "                                a carta de envio e a listagem de detalhe de um ficheiro PS2\n"
    "                                já gravado, num ficheiro PDF\n"
    "  ordem fornecedores|salarios|cobrancas LINHAS.csv --conta BANCO.BALCAO.CONTA.DIGITOS\n"
    "        --data AAAA-MM-DD [--codigo-operacao NN] [--nome ORDENANTE] [--pasta DIR]\n"
    "        [--pdf SAIDA.pdf] [--fim-de-semana] [--aceitar-avisos]\n"
    "                                grava o ficheiro PS2 de uma ordem de pagamento a fornecedores,\n"
    "                                de salários ou de cobranças da empresa activa, como o ecrã de\n"
    "                                criação, a partir de um CSV (\";\", cabeçalho codigo;referencia1;\n"
    "                                referencia2;importancia;banco;balcao;conta;chdgt, mais nome\n"
    "                                nos salários); uma linha recusada não deixa gravar nada;\n"
    "                                escreve o nome completo do ficheiro gravado; --codigo-operacao\n"
    "                                é obrigatório nos fornecedores (abaixo de 51) e nas cobranças\n"
    "                                (acima de 50) e 08 nos salários; nas cobranças de uma empresa\n"
    "                                com identificação de credor a referência normalizada é\n"
    "                                calculada da referencia1 (até 11 algarismos) e cada linha é\n"
    "                                verificada nas autorizações de débito recebidas (RAD): cada\n"
    "                                pergunta vai para o erro padrão e tem resposta Não, ou Sim com\n"
    "                                --aceitar-avisos; --nome por omissão os 20 primeiros\n"
    "                                caracteres da designação da empresa; --pasta por omissão a pasta\n"
    "                                recomendada (noutra pasta fica também uma cópia na\n"
    "                                recomendada); --pdf também a carta e a listagem;\n"
    "                                --fim-de-semana aceita uma data de processamento num sábado\n"
    "                                ou domingo\n"
    "  rad importar FICHEIRO         transfere um ficheiro RAD para a Base de Dados, para a empresa\n"
    "                                activa, como \"&Transferir\" do ecrã RAD, e escreve os quatro\n"
    "                                contadores; saída 1 quando há linhas não transferidas ou a\n"
    "                                transferência parou numa linha de outro credor (as linhas\n"
    "                                anteriores ficam)\n"
    "  referencia CREDOR REFERENCIA  a referência normalizada (11 algarismos) de uma referência\n"
    "                                interna para a identificação de credor CREDOR; saída 1\n"
    "                                quando não pode ser normalizada\n"
    "  transferir BASE_ANTIGA        acrescenta à Base de Dados as empresas, clientes, pessoal,\n"
    "                                fornecedores, contas, ficheiros RAD e autorizações de uma Base\n"
    "                                de Dados antiga (do Quorvel ou TERMINAL.MDB/QTL.MDB das\n"
    "                                instalações Windows), para a empresa activa, sem pergunta;\n"
    "                                antes, copia a Base de Dados actual para a sua directoria\n"
    "                                (nome com data e hora) e escreve o nome da cópia (num\n"
    "                                servidor não há cópia, e di-lo; a Base de Dados antiga pode\n"
    "                                ser o ficheiro local configurado); escreve por\n"
    "                                tabela os registos copiados, já existentes e recusados; saída\n"
    "                                1 quando a cópia de uma tabela falhou (essa tabela fica como\n"
    "                                estava, as outras ficam copiadas)\n"
    "  sepa FICHEIRO [--saida F.xml] [--data-execucao AAAA-MM-DD] [--bic BIC]\n"
    "       [--data-assinatura AAAA-MM-DD] [--sequencia FRST|RCUR|OOFF|FNAL]\n"
    "                                converte um ficheiro PS2 válido de pagamentos ou salários\n"
    "                                numa transferência SEPA (pain.001.001.03) e um de cobranças\n"
    "                                num débito directo SEPA (pain.008.001.02), da empresa activa\n"
    "                                (nomes dos fornecedores, pessoal ou clientes pelo NIB;\n"
    "                                identificação de credor); verifica a mensagem com o seu\n"
    "                                esquema antes de a gravar (por omissão FICHEIRO.xml, ao lado\n"
    "                                do ficheiro) e escreve cada valor alterado ou assumido;\n"
    "                                --data-execucao por omissão a data de processamento do\n"
    "                                ficheiro; sem --bic as contas vão só pelo IBAN; nas cobranças\n"
    "                                --data-assinatura (dos mandatos) é obrigatória e --sequencia\n"
    "                                por omissão RCUR\n"
    "  --help                        esta ajuda\n"
    "\n"
    "Saída: 0 válido (ou NIB correcto, ou feito), 1 com registos errados (ou NIB incorrecto, ou\n"
    "linhas recusadas), 2 com erros graves, 3 ficheiro ilegível ou de formato desconhecido,\n"
    "4 trabalho que não pôde ser feito (directoria da aplicação, tabelas, Base de Dados, empresa\n"
    "activa ou pasta de trabalho inutilizáveis),\n"
    "64 argumentos errados, 74 a saída não pôde ser escrita.\n";

// Pads BANCO, BALCAO and CONTA with leading zeros and calculates the check digits from the 19
// resulting digits. With only the three parts it prints the check digits; with a fourth part it
// compares that part with them.
int comando_nib(const QStringList& args) {
    // Takes 3 or 4 arguments; any other count is a usage error with status saida_uso.
    if (args.size() != 3 && args.size() != 4)
        return erro_uso(QStringLiteral("nib precisa de BANCO BALCAO CONTA e, opcionalmente, CD"));
    // The maximum width of each argument by position, which also indexes nomes. The count check
    // above keeps i below 4.
    const int larguras[] = {4, 4, 11, 2};
    const char* nomes[] = {"BANCO", "BALCAO", "CONTA", "CD"};
    QStringList partes;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // An argument is refused when e_numerico rejects it or it is longer than its width. For
        // example, a CONTA of 12 digits is reported as "CONTA deve ter de 1 a 11 algarismos".
        if (!quorvel::app::e_numerico(args[i]) || args[i].size() > larguras[i])
            return erro_uso(QLatin1String(nomes[i]) + QStringLiteral(" deve ter de 1 a ") +
                            QString::number(larguras[i]) + QStringLiteral(" algarismos"));
        // Only the first three parts are padded. Example: "1 23 456" gives "0001", "0023" and
        // "00000000456". CD is kept exactly as typed.
        partes << (i < 3 ? args[i].rightJustified(larguras[i], u'0') : args[i]);
    }
    // calcula_nib gets the 19 digits of bank, branch and account joined together.
    const QString cd = quorvel::banking::calcula_nib(partes[0] + partes[1] + partes[2]);
    if (args.size() == 3) {
        escreve(stdout, cd + u'\n');
        return saida_ok;
    }
    // The typed CD must equal the result of calcula_nib exactly as text, because CD is not padded.
    const bool certo = cd == partes[3];
    escreve(stdout, certo ? QStringLiteral("NIB correcto\n") : QStringLiteral("NIB incorrecto.\n"));
    return certo ? saida_ok : saida_com_errados;
}

// Dispatches on the first argument, the command, and passes the remaining arguments to that
// command's function. The result is the exit status.
int executa(QStringList args) {
    // With no command at all, only the usage text is printed, on standard error, with status
    // saida_uso.
    if (args.isEmpty())
        return erro_uso(QString());
    // The command name is removed, so each command function receives only its own arguments.
    const QString comando = args.takeFirst();
    // Three spellings of help print the usage text on standard output with status saida_ok, unlike
    // a usage error, which prints it on standard error.
    if (comando == QStringLiteral("--help") || comando == QStringLiteral("-h") ||
        comando == QStringLiteral("help")) {
        std::fputs(uso, stdout);
        return saida_ok;
    }
    if (comando == QStringLiteral("nib"))
        return comando_nib(args);
    if (comando == QStringLiteral("validar"))
        return comando_validar(args);
    if (comando == QStringLiteral("imprimir"))
        return comando_imprimir(args);
    if (comando == QStringLiteral("ordem"))
        return comando_ordem(args);
    if (comando == QStringLiteral("rad"))
        return comando_rad(args);
    if (comando == QStringLiteral("referencia"))
        return comando_referencia(args);
    if (comando == QStringLiteral("transferir"))
        return comando_transferir(args);
    if (comando == QStringLiteral("sepa"))
        return comando_sepa(args);
    if (comando == QStringLiteral("empresas"))
        return comando_empresas(args);
    // One function serves several command names, so it is also given the name to tell them apart.
    if (e_comando_terceiros(comando))
        return comando_terceiros(comando, args);
    // Any other name is a usage error naming the unknown command.
    return erro_uso(QStringLiteral("comando desconhecido: ") + comando);
}

} // namespace

namespace quorvel::cli {

// With an empty motivo only the usage text is printed. Otherwise the reason comes first, after the
// "quorvel-cli: " prefix.
int erro_uso(const QString& motivo) {
    if (!motivo.isEmpty())
        escreve(stderr, QStringLiteral("quorvel-cli: ") + motivo + u'\n');
    // Written with fputs to standard error, so the usage text does not end up mixed into the
    // standard output a script may be reading.
    std::fputs(uso, stderr);
    return saida_uso;
}

} // namespace quorvel::cli

// Chooses between the graphical and the plain application object before any command runs, then
// exits with the command's status unless termina_saida reports that output was lost.
int main(int argc, char** argv) {
    // Printing paints with fonts, which needs the graphical application (on the offscreen
    // platform when no display is asked for); every other command stays without one.
    bool imprimir = argc > 1 && qstrcmp(argv[1], "imprimir") == 0;
    // An ordem command needs printing when any later argument is "--pdf" or starts with "--pdf=".
    // For example, "ordem salarios l.csv --pdf=x.pdf" sets imprimir.
    if (argc > 1 && qstrcmp(argv[1], "ordem") == 0)
        for (int i = 2; i < argc; ++i)
            imprimir = imprimir || qstrcmp(argv[i], "--pdf") == 0 || qstrncmp(argv[i], "--pdf=", 6) == 0;
    // A platform already set in QT_QPA_PLATFORM is kept; only an unset one becomes offscreen.
    if (imprimir && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before QCoreApplication::arguments() is called below, and
    // it stays alive until main returns.
    std::unique_ptr<QCoreApplication> app(imprimir ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    quorvel::db::cala_aviso_libertacao();
    // mid(1) drops the program's own name, so executa sees the command first.
    const int r = executa(QCoreApplication::arguments().mid(1));
    // Output that did not reach its destination is a failure, whatever the command found.
    return termina_saida() ? r : saida_escrita;
}
