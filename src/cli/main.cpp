// quorvel-cli: the program's checks without a window, for scripts and batch work.

#include "app/Texto.h"
#include "banking/Nib.h"
#include "cli/Validar.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

constexpr int EXIT_USAGE = 64;

const char* const uso =
    "Utilização: quorvel-cli COMANDO [ARGUMENTOS]\n"
    "\n"
    "Comandos:\n"
    "  nib BANCO BALCAO CONTA [CD]   dígitos de controlo do NIB (banco, balcão e conta completados\n"
    "                                com zeros à esquerda para 4, 4 e 11 dígitos); com CD, diz se\n"
    "                                o NIB está correcto (saída 0) ou incorrecto (saída 1)\n"
    "  validar FICHEIRO [--gravar-reparado] [--credor ID]\n"
    "                                reconhece e valida um ficheiro PS2 ou EAN como o ecrã de\n"
    "                                validação: lista os erros e o resumo; saída 0 válido, 1 com\n"
    "                                registos errados, 2 com erros graves, 3 ficheiro ilegível ou\n"
    "                                de formato desconhecido\n"
    "  --help                        esta ajuda\n";

void escreve(FILE* f, const QString& s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), f);
}

int erro_uso(const QString& motivo) {
    if (!motivo.isEmpty())
        escreve(stderr, QStringLiteral("quorvel-cli: ") + motivo + u'\n');
    std::fputs(uso, stderr);
    return EXIT_USAGE;
}

int comando_nib(const QStringList& args) {
    if (args.size() != 3 && args.size() != 4)
        return erro_uso(QStringLiteral("nib precisa de BANCO BALCAO CONTA e, opcionalmente, CD"));
    const int larguras[] = {4, 4, 11, 2};
    const char* nomes[] = {"BANCO", "BALCAO", "CONTA", "CD"};
    QStringList partes;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!quorvel::app::e_numerico(args[i]) || args[i].size() > larguras[i])
            return erro_uso(QLatin1String(nomes[i]) + QStringLiteral(" deve ter de 1 a ") +
                            QString::number(larguras[i]) + QStringLiteral(" algarismos"));
        partes << (i < 3 ? args[i].rightJustified(larguras[i], u'0') : args[i]);
    }
    const QString cd = quorvel::banking::calcula_nib(partes[0] + partes[1] + partes[2]);
    if (args.size() == 3) {
        escreve(stdout, cd + u'\n');
        return 0;
    }
    const bool certo = cd == partes[3];
    escreve(stdout, certo ? QStringLiteral("NIB correcto\n") : QStringLiteral("NIB incorrecto.\n"));
    return certo ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return erro_uso(QString());
    const QString comando = args.takeFirst();
    if (comando == QStringLiteral("--help") || comando == QStringLiteral("-h") || comando == QStringLiteral("help")) {
        std::fputs(uso, stdout);
        return 0;
    }
    if (comando == QStringLiteral("nib"))
        return comando_nib(args);
    if (comando == QStringLiteral("validar")) {
        const int r = quorvel::cli::comando_validar(args);
        return r == -EXIT_USAGE ? erro_uso(QStringLiteral("validar precisa de FICHEIRO")) : r;
    }
    return erro_uso(QStringLiteral("comando desconhecido: ") + comando);
}
