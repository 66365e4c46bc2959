/*
 * Parses the validar command's arguments into an ArgumentosValidar, recording the first fault in
 * erro instead of ending the process. Options are recognised by a leading dash until "--", after
 * which every argument is a file. Only one file is accepted.
 */
#include "cli/Argumentos.h"

namespace quorvel::cli {

namespace {

const QString opcao_gravar = QStringLiteral("--gravar-reparado");
const QString opcao_credor = QStringLiteral("--credor");
const QString opcao_json = QStringLiteral("--json");

// A lone "-" is not an option, so it is taken as a file name.
bool parece_opcao(const QString& a) {
    return a.size() > 1 && a.startsWith(u'-');
}

} // namespace

ArgumentosValidar le_argumentos_validar(const QStringList& args) {
    ArgumentosValidar r;
    bool so_ficheiros = false;
    auto ficheiro = [&r](const QString& a) {
        // isNull, not isEmpty, tells whether a file was seen, so an empty argument still fills the
        // file slot and a later one is "argumento a mais". An earlier fault is never overwritten.
        if (r.ficheiro.isNull())
            r.ficheiro = a;
        else if (r.erro.isEmpty())
            r.erro = QStringLiteral("argumento a mais: ") + a;
    };
    // The loop stops at the first fault, so erro names the first offending argument.
    for (qsizetype i = 0; i < args.size() && r.erro.isEmpty(); ++i) {
        const QString& a = args[i];
        if (so_ficheiros || !parece_opcao(a)) {
            ficheiro(a);
        } else if (a == QStringLiteral("--")) {
            so_ficheiros = true;
        } else if (a == opcao_gravar) {
            r.gravar = true;
        } else if (a.startsWith(opcao_gravar + u'=')) {
            r.erro = QStringLiteral("a opção --gravar-reparado não leva valor");
        } else if (a == opcao_json) {
            r.json = true;
        } else if (a.startsWith(opcao_json + u'=')) {
            r.erro = QStringLiteral("a opção --json não leva valor");
        } else if (a == opcao_credor) {
            // An option is never taken as the value of the one before it.
            if (i + 1 >= args.size() || parece_opcao(args[i + 1]))
                r.erro = QStringLiteral("a opção --credor precisa de um valor (--credor ID)");
            else
                r.credor = args[++i], r.com_credor = true;
        } else if (a.startsWith(opcao_credor + u'=')) {
            // "--credor=" with nothing after it still sets com_credor, with an empty credor.
            r.credor = a.mid(opcao_credor.size() + 1);
            r.com_credor = true;
        } else {
            r.erro = QStringLiteral("opção desconhecida: ") + a;
        }
    }
    // An empty file argument passes the loop but ends here as a missing FICHEIRO.
    if (r.erro.isEmpty() && r.ficheiro.isEmpty())
        r.erro = QStringLiteral("validar precisa de FICHEIRO");
    return r;
}

} // namespace quorvel::cli
