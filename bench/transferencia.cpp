// Database transfer figures: "transferencia prepara N ANTIGA" makes the main database (with an
// active company) and, beside it, an older database ANTIGA of this program holding N clients,
// for bench/transferencia.sh to time quorvel-cli transferir on.

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "db/Esquema.h"
#include "db/Gravacao.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace quorvel;

namespace {

// Opens the older database and, in one transaction, replaces its companies with company 5. Then it
// inserts n clients of that company. The lambda returns false at the first statement that fails.
bool enche(const QString& antiga, int n) {
    db::clsBaseDados bd;
    if (!bd.AbrirSemAviso(antiga))
        return false;
    return db::em_transaccao(bd, [&] {
        // This insert has no column list, so its four values must match the columns of empresas in
        // table order.
        if (!bd.ExecutarCmd(QStringLiteral("delete from empresas")) ||
            !bd.ExecutarCmd(QStringLiteral("insert into empresas values (?, ?, ?, ?)"),
                            {5, QStringLiteral("Antiga D'Ávila, Lda."), QStringLiteral("123456"), 1}) ||
            !bd.Prepara(QStringLiteral(
                "insert into clientes (Codigo, nome, morada, cpostal, cpostal2, localidade, pais, "
                "referencia1, "
                "referencia2, referenciaNormalizada, importancia, banco, balcao, conta, chdgt, "
                "act_economica, "
                "filler, CodigoEmpr) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            return false;
        for (int i = 1; i <= n; ++i) {
            const QString numero = QString::number(i);
            // Names and addresses contain accented letters and apostrophes. References are padded
            // to 9 digits, accounts to 11, and the filler is 50 spaces. The last value, 5, ties
            // each client to the company inserted above.
            if (!bd.ExecutaPreparado(
                    {QStringLiteral("C") + numero, QStringLiteral("Cliente Conceição D'Ávila ") + numero,
                     QStringLiteral("Rua de São João, ") + numero, QStringLiteral("1000"),
                     QStringLiteral("100"), QStringLiteral("Lisboa"), QStringLiteral("Portugal"),
                     numero.rightJustified(9, u'0'), QString(), QString(), 10.5, QStringLiteral("0035"),
                     QStringLiteral("0001"), numero.rightJustified(11, u'0'), QStringLiteral("00"),
                     QStringLiteral("Comércio"), QString(50, u' '), 5}))
                return false;
        }
        return true;
    });
}

} // namespace

int main(int argc, char** argv) {
    // Only a core application is created, because nothing here shows a widget.
    QCoreApplication qapp(argc, argv);
    // Anything other than exactly "prepara N ANTIGA" exits with the usage status.
    if (argc != 4 || qstrcmp(argv[1], "prepara") != 0) {
        std::fprintf(stderr, "uso: transferencia prepara N ANTIGA\n");
        return 64;
    }
    // toInt gives 0 for text that is not a number, and then no clients are written.
    const int n = QString::fromLocal8Bit(argv[2]).toInt();
    const QString antiga = QString::fromLocal8Bit(argv[3]);
    app::InterfaceSilenciosa ui;
    app::instala_interface(&ui);
    app::LeConfig();
    app::define_aplicacao(QStringLiteral("VRZ"));
    const QString terminal = app::estado().base_dados_terminal;
    // The schema of the terminal database is made before the copy, so the older database starts
    // with the same tables.
    db::manutencaodeBD();
    // The older database: a copy of the new, empty one, filled.
    QFile::remove(antiga);
    if (!QFile::copy(terminal, antiga) || !enche(antiga, n))
        return 1;
    db::clsBaseDados bd;
    if (!bd.AbrirSemAviso(terminal))
        return 1;
    // The main database gets only its active company. The clients stay in the older database.
    return bd.ExecutarCmd(QStringLiteral("insert into empresas (DesignacaoEmpr, Activa) values (?, ?)"),
                          {QStringLiteral("Bancada"), 1})
               ? 0
               : 1;
}
