// RAD transfer benchmarks, driven by bench/rad.sh (in a tree made by arvore_bancada):
//   rad gera N FICHEIRO          writes a RAD file of N lines of the creditor 123456
//   rad prepara                  creates the database with the active company of that creditor
//   rad ecra FICHEIRO            "&Transferir" of the RAD screen on the offscreen platform (seconds)
//   rad linha-a-linha FICHEIRO   the same lines, one autocommitted statement at a time (seconds)

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Esquema.h"
#include "sdd/LinhaRad.h"
#include "sdd/ui/frm_RAD.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>

#include <cstdio>

using namespace quorvel;

namespace {

// Answers the screen's file dialog with the file to transfer.
class Escolhe final : public app::UserInterface {
public:
    explicit Escolhe(QString f) : m_f(std::move(f)) {}
    // Every message is printed to stderr and answered Ok, so no dialog blocks the run and errors
    // stay visible.
    app::Resposta mostra(const app::Mensagem& m) override {
        std::fprintf(stderr, "%s\n", m.texto.toUtf8().constData());
        return app::Resposta::Ok;
    }
    void espera(int) override {}
    // Every file question gets the path given on the command line, whatever its title or filter.
    QString escolhe_ficheiro(const QString&, const QString&, const QString&) override { return m_f; }
    // The remaining requests return empty or false, so no folder is chosen and no address or
    // program is opened.
    QString escolhe_pasta(const QString&, const QString&) override { return {}; }
    bool abre_endereco(const QString&) override { return false; }
    bool inicia_programa(const QString&) override { return false; }

private:
    QString m_f;
};

int gera(qint64 n, const QString& caminho) {
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    for (qint64 i = 0; i < n; ++i) {
        const QByteArray nib = QByteArray::number(i).rightJustified(21, '0');
        f.write("1AD0123456003500000012348"
                "01"
                "05"
                "0000000010000"
                "EUR202712" +
                nib + "IM20261201120000R00000000000001\r\n");
    }
    return f.commit() ? 0 : 1;
}

db::EmpresaActiva empresa(db::clsBaseDados& bd) {
    return db::le_empresa_activa(bd);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: rad gera N FICHEIRO | prepara | ecra FICHEIRO | linha-a-linha FICHEIRO\n");
        return 64;
    }
    // The platform is set before QApplication is built, and this covers every mode.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QString modo = QString::fromLocal8Bit(argv[1]);
    // gera runs before the configuration is read, so it needs no database.
    if (modo == QStringLiteral("gera") && argc == 4)
        return gera(QString::fromLocal8Bit(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[3]));

    app::LeConfig();
    app::define_aplicacao(QStringLiteral("VRZ"));
    // Creates the database and inserts the active company with creditor 123456. Returns 1 if
    // opening or inserting fails.
    if (modo == QStringLiteral("prepara")) {
        db::manutencaodeBD();
        db::clsBaseDados bd;
        if (!bd.AbrirSemAviso(app::estado().base_dados_terminal) ||
            !bd.ExecutarCmd(
                QStringLiteral("insert into empresas (DesignacaoEmpr, Id_Cred, Activa) values (?, ?, ?)"),
                {QStringLiteral("Empresa"), QStringLiteral("123456"), true}))
            return 1;
        return 0;
    }
    // The remaining modes take exactly one file.
    if (argc != 3)
        return 64;
    const QString caminho = QString::fromLocal8Bit(argv[2]);
    // Escolhe is installed before the screen exists, so the screen's file dialog receives this
    // path.
    Escolhe ui(caminho);
    app::instala_interface(&ui);
    db::clsBaseDados bd;
    if (!bd.AbrirSemAviso(app::estado().base_dados_terminal))
        return 1;

    if (modo == QStringLiteral("ecra")) {
        // The active company is applied before the screen is built from empresa_dos_ecras.
        db::aplica_empresa_activa(empresa(bd));
        sdd::frm_RAD ecra(db::empresa_dos_ecras());
        ecra.show();
        // The screen is opened before the timer starts. The time is read as soon as the click
        // returns, so only work done inside the click is counted.
        ecra.abre();
        QElapsedTimer t;
        t.start();
        ecra.findChild<QPushButton*>(QStringLiteral("cmd_transferir"))->click();
        // The line, new and changed counts are the texts the screen shows in its fields.
        std::printf("ecra: %.3f s (%s linhas, %s novos, %s alterados)\n", double(t.nsecsElapsed()) / 1e9,
                    qPrintable(ecra.findChild<QLineEdit*>(QStringLiteral("txt_linhas"))->text()),
                    qPrintable(ecra.findChild<QLineEdit*>(QStringLiteral("txt_novos"))->text()),
                    qPrintable(ecra.findChild<QLineEdit*>(QStringLiteral("txt_alterados"))->text()));
        return 0;
    }
    if (modo == QStringLiteral("linha-a-linha")) {
        // The way without a transaction: every statement commits on its own.
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        // Every line is recorded under this same file name.
        const QString nome = QStringLiteral("linha-a-linha.txt");
        QElapsedTimer t;
        t.start();
        qint64 n = 0;
        while (!f.atEnd()) {
            // Lines are trimmed of their CRLF. A line of any other length is skipped and does not
            // count toward n.
            const QByteArray l = f.readLine().trimmed();
            if (l.size() != sdd::tamanho_linha_rad)
                continue;
            // In the statements below, field 4 is used as the creditor and field 12 as NIBDEV.
            const QStringList c = sdd::corta_linha_rad(l);
            bd.AbreRecordSet(
                QStringLiteral("Select id_cred from empresas where id_cred=? and designacaoempr=?"),
                {c[4], QStringLiteral("Empresa")});
            // Each line inserts its own ficheirosRad row and then reads the highest code under the
            // name. That code is stored as codigofich.
            bd.ExecutarCmd(QStringLiteral("Insert into ficheirosRad (nomefich,data) values(?,?)"),
                           {nome, QStringLiteral("2026-12-10 10:00:00")});
            const auto m = bd.AbreRecordSet(
                QStringLiteral("Select max(codigo) as expre from ficheirosrad Where  nomefich=?"), {nome});
            // If the query returns no recordset, codigo stays a null QVariant.
            const QVariant codigo = m ? m->field(0) : QVariant();
            const auto existe =
                bd.AbreRecordSet(QStringLiteral("Select nibdev from RAD where nibdev=?"), {c[12]});
            QVariantList v;
            // The update takes every field except 12, then codigo, then field 12 for the WHERE
            // clause. The insert takes all fields in order, then codigo. Both lists fill 19
            // placeholders only when corta_linha_rad yields 18 fields: 17 + 2 for the update and
            // 18 + 1 for the insert.
            if (existe && !existe->eof()) {
                for (int i = 0; i < c.size(); ++i)
                    if (i != 12)
                        v << c[i];
                v << codigo << c[12];
                bd.ExecutarCmd(
                    QStringLiteral("Update RAD set hdt=?,tip_act=?, des_act=?, orig_act=?, id_cred=?, "
                                   "codban=?, num_aut=?, seq_act=?, codoper=?, mont_max=?, codmoeda=?, "
                                   "dt_lim=?, indestr=?, modenv=?, dhmsg=?, codresp=?, nridresp=?, "
                                   "codigofich=? Where nibdev=?"),
                    v);
            } else {
                for (const QString& campo : c)
                    v << campo;
                v << codigo;
                bd.ExecutarCmd(
                    QStringLiteral("Insert into RAD (hdt,tip_act,des_act,orig_act,id_cred, codban, "
                                   "num_aut,seq_act,codoper,mont_max, codmoeda, dt_lim, nibdev,indestr,"
                                   "modenv,dhmsg,codresp, nridresp,codigofich) Values "
                                   "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    v);
            }
            ++n;
        }
        std::printf("linha-a-linha: %.3f s (%lld linhas)\n", double(t.nsecsElapsed()) / 1e9,
                    static_cast<long long>(n));
        return 0;
    }
    // An unknown mode exits with the usage status.
    return 64;
}
