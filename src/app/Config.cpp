/*
 * Works out where the application directory, the database folder and the settings files are, from
 * environment variables, the system settings file and the XDG defaults, and loads the connection
 * settings into the program-wide state (estado()). LeConfig sets path_aplicacao before it calls
 * getPathBaseDados, so the second call reuses the first result instead of working it out again.
 * When no directory is configured, a per-user working tree is built by copying in only the
 * delivered files it lacks. User settings are keys of group [Config] in a per-user file; writes
 * hold a lock file and replace the whole file at once.
 */
#include "app/Config.h"

#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace quorvel::app {

namespace {

QString env(const char* nome) { return qEnvironmentVariable(nome); }

// Drops every trailing "/" but keeps a lone "/", so "/opt/q//" becomes "/opt/q" while "/" stays a
// path.
QString sem_barra_final(QString p) {
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QString home() { return QDir::homePath(); }

// An unset variable and one set to "" both give the default.
QString xdg(const char* variavel, const QString& por_omissao) {
    const QString v = env(variavel);
    return v.isEmpty() ? por_omissao : v;
}

// Copies through a temporary name of this process's own, so a half-copied file never looks
// delivered and two programs starting at once never write or remove each other's copy. The
// rename never replaces a file: when another start put the file in place first, that is as good.
bool copia_sem_substituir(const QString& fonte, const QString& alvo) {
    // The process id and a random 8-hex-digit suffix keep two processes, or two calls in one
    // process, from sharing the temporary name.
    const QString tmp = alvo + QStringLiteral(".%1.%2.part")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (!QFile::copy(fonte, tmp)) {
        QFile::remove(tmp);
        // A failed copy still succeeds when the target exists, for example because a concurrent
        // start already put it there.
        return QFileInfo::exists(alvo);
    }
    // Read-only delivered files become writable by their owner in the working tree.
    QFile::setPermissions(tmp, QFile::permissions(tmp) | QFileDevice::WriteOwner);
    if (QFile::rename(tmp, alvo))
        return true;
    QFile::remove(tmp);
    return QFileInfo::exists(alvo);
}

QString le_valor_sistema(const QString& grupo, const QString& chave) {
    // Values from the system settings file are trimmed.
    return clsLog::GetStringFromFile(grupo, chave, ficheiro_config_sistema()).trimmed();
}

} // namespace

QString ficheiro_config_sistema() {
    // Only the first entry of the colon-separated list is used: "/etc/a:/etc/xdg" gives
    // "/etc/a/Quorvel/Quorvel.conf".
    const QString dirs = xdg("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    return dirs.section(u':', 0, 0) + QStringLiteral("/Quorvel/Quorvel.conf");
}

QString ficheiro_config_utilizador() {
    return xdg("XDG_CONFIG_HOME", home() + QStringLiteral("/.config")) + QStringLiteral("/Quorvel/Quorvel.conf");
}

// Candidates go in priority order, and the first one holding BANCOS.INI wins. The two paths
// relative to the executable are tried only once a QCoreApplication exists.
QString directoria_dados_entregues() {
    QStringList candidatos;
    const QString propria = env("QUORVEL_DATA");
    if (!propria.isEmpty())
        candidatos << propria;
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exe.isEmpty())
        candidatos << exe + QStringLiteral("/../share/quorvel/data") << exe + QStringLiteral("/data");
    candidatos << QStringLiteral(QUORVEL_INSTALLED_DATA) << QStringLiteral(QUORVEL_SOURCE_DATA);
    for (const QString& c : candidatos)
        if (QFileInfo::exists(c + QStringLiteral("/BANCOS.INI")))
            return QDir::cleanPath(c);
    return {};
}

bool prepara_arvore_trabalho(const QString& destino, const QString& origem) {
    QDir d;
    if (!d.mkpath(destino))
        return false;
    if (!origem.isEmpty()) {
        QDirIterator it(origem, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString fonte = it.next();
            const QString relativo = QDir(origem).relativeFilePath(fonte);
            const QString alvo = destino + u'/' + relativo;
            // A file already in the tree is never replaced, even if it differs from the delivered
            // one, so local changes survive.
            if (QFileInfo::exists(alvo))
                continue;
            d.mkpath(QFileInfo(alvo).path());
            // Stops at the first failed copy; the files copied so far stay and are skipped on the
            // next run.
            if (!copia_sem_substituir(fonte, alvo))
                return false;
        }
    }
    // The working folders are created even when there is nothing to copy (origem "").
    for (const char* sub : {"LOG", "TMP", "BMP", "TRANSFER/FORNECED", "TRANSFER/COBRANCA", "TRANSFER/SALARIOS"})
        if (!d.mkpath(destino + u'/' + QLatin1String(sub)))
            return false;
    return true;
}

QString GetPathAplication() {
    // A set QUORVEL_HOME decides alone: if it is empty or not a directory, the result is "", with
    // no fallback. An existing system settings file decides in the same way.
    if (qEnvironmentVariableIsSet("QUORVEL_HOME")) {
        const QString p = env("QUORVEL_HOME").trimmed();
        return !p.isEmpty() && QFileInfo(p).isDir() ? sem_barra_final(p) : QString();
    }
    if (QFileInfo::exists(ficheiro_config_sistema())) {
        const QString p = le_valor_sistema(QStringLiteral("App Paths"), QStringLiteral("Path"));
        return !p.isEmpty() && QFileInfo(p).isDir() ? sem_barra_final(p) : QString();
    }
    const QString arvore =
        xdg("XDG_DATA_HOME", home() + QStringLiteral("/.local/share")) + QStringLiteral("/Quorvel");
    // Only reached with neither source; every such call copies in any delivered files that are
    // missing again.
    if (!prepara_arvore_trabalho(arvore)) {
        regista_log(QStringLiteral("FUNÇÃO GetPathAplication ( Erro nr.1 - não foi possível criar ") + arvore +
                    u')');
        return {};
    }
    return arvore;
}

QString getPathBaseDados() {
    // QUORVEL_DBPATH is trimmed; the value from the system settings file is trimmed by
    // le_valor_sistema.
    QString p = env("QUORVEL_DBPATH").trimmed();
    if (p.isEmpty())
        p = le_valor_sistema(QStringLiteral("Instalacao"), QStringLiteral("DBPATH"));
    if (p.isEmpty()) {
        // Reuses the application path already in the state when there is one. An empty application
        // path leaves p empty, so the result is just "/".
        const QString app = estado().path_aplicacao.isEmpty() ? GetPathAplication() : estado().path_aplicacao;
        p = app.isEmpty() ? QString() : app + QStringLiteral("/BD");
    }
    return sem_barra_final(p) + u'/';
}

void LeConfig() {
    auto& e = estado();
    e.path_aplicacao = GetPathAplication();
    e.path_base_dados = getPathBaseDados();
    // With an empty application path this becomes "/CONFIG.INI".
    const QString ini = e.path_aplicacao + QStringLiteral("/CONFIG.INI");
    const QString seccao = QStringLiteral("Base Dados Access");
    const QString nome_t = clsLog::GetStringFromFile(seccao, QStringLiteral("NomeT"), ini);
    const QString nome_r = clsLog::GetStringFromFile(seccao, QStringLiteral("NomeR"), ini);
    e.servidor = clsLog::GetStringFromFile(seccao, QStringLiteral("Servidor"), ini);
    e.utilizador = clsLog::GetStringFromFile(seccao, QStringLiteral("Utilizador"), ini);
    e.password = clsLog::GetStringFromFile(seccao, QStringLiteral("Password"), ini);
    e.endereco_ardenet = clsLog::GetStringFromFile(QStringLiteral("ARDENET"), QStringLiteral("Normal"), ini);
    // The environment first: one workstation (or a test) can point at a server without
    // changing the installation's CONFIG.INI.
    e.ligacao_base_dados = env("QUORVEL_BASE_DADOS").trimmed();
    if (e.ligacao_base_dados.isEmpty())
        e.ligacao_base_dados =
            clsLog::GetStringFromFile(QStringLiteral("BaseDados"), QStringLiteral("Ligacao"), ini).trimmed();
    // Plain concatenation: it relies on path_base_dados always ending in "/".
    e.base_dados_terminal = e.path_base_dados + nome_t;
    e.base_dados_report = e.path_base_dados + nome_r;
}

// Any unrecognised code takes the last branch, as "PLD" does, but with the other colour. "QTL"
// leaves banco_rede as it was before the call.
int define_aplicacao(const QString& codigo) {
    auto& e = estado();
    if (codigo == QStringLiteral("VRZ")) {
        e.cor_titulos = e.cor_etiquetas = 128;
        e.banco_rede = QStringLiteral("0901");
    } else if (codigo == QStringLiteral("QTL")) {
        e.cor_titulos = 32768;
        e.cor_etiquetas = 0;
    } else {
        e.cor_titulos = e.cor_etiquetas = codigo == QStringLiteral("PLD") ? 32768 : 10053222;
        e.banco_rede = QStringLiteral("0901");
    }
    e.rede_activa = codigo;
    e.nome_rede = nome_rede(codigo);
    return 1;
}

// An unknown code is returned unchanged. The leading blanks in the names are part of the returned
// text.
QString nome_rede(const QString& codigo) {
    if (codigo == QStringLiteral("VRZ"))
        return QStringLiteral(" BANCO VARZELIM");
    if (codigo == QStringLiteral("QTL"))
        return QStringLiteral("   MIRANTEL");
    if (codigo == QStringLiteral("PLD"))
        return QStringLiteral(" TERSALIA");
    if (codigo == QStringLiteral("KMR"))
        return QStringLiteral(" KAMORIN");
    return codigo;
}

// Only the first "//" counts, and only when it is not at position 0. "/a//b//c " gives "/a/b//c",
// while "//srv//x" keeps both pairs.
QString testaCaminho(const QString& pathbasedadosAntiga) {
    QString p = pathbasedadosAntiga;
    const auto pos = p.indexOf(QStringLiteral("//"));
    if (pos > 0)
        p.remove(pos, 1);
    return p.trimmed();
}

// An unreadable file gives an empty Redes with ficheiro_lido false. Lines are split on LF with a
// final CR dropped, so CRLF files read the same. A line is split at its first "|", so "AB|Nome|x"
// gives the name "Nome|x".
Redes le_redes(const QString& ficheiro) {
    Redes r;
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    r.ficheiro_lido = true;
    const QString texto = decodifica_texto(f.readAll());
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (linha.trimmed().isEmpty())
            continue;
        const auto barra = linha.indexOf(u'|');
        if (barra < 0) {
            ++r.linhas_ignoradas;
            continue;
        }
        r.codigos << linha.left(barra).toString();
        r.nomes << linha.mid(barra + 1).toString();
    }
    return r;
}

QString le_config_utilizador(const QString& chave) {
    return clsLog::GetStringFromFile(QStringLiteral("Config"), chave, ficheiro_config_utilizador());
}

bool grava_config_utilizador(const QString& chave, const QString& valor) {
    const QString f = ficheiro_config_utilizador();
    if (!QDir().mkpath(QFileInfo(f).path()))
        return false;
    // The program and the command line of one user may write the file at the same moment,
    // each its own key: the lock keeps one from writing back what it read before the other's.
    QLockFile trinco(f + QStringLiteral(".lock"));
    // Waits up to five seconds for the other writer, then gives up with false.
    if (!trinco.tryLock(5000))
        return false;
    // Keep whatever else the user file holds; replace or add the key in [Config].
    QStringList linhas;
    {
        QFile in(f);
        // A missing or unreadable file leaves linhas empty, so the file is written fresh.
        if (in.open(QIODevice::ReadOnly))
            linhas = QString::fromUtf8(in.readAll()).split(u'\n');
    }
    // Trailing blank lines are dropped so the rewritten file ends with exactly one line end.
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    // seccao is the first "[Config]" header, matched without regard to case. fim is the next
    // header, or the end of the file.
    int seccao = -1, fim = linhas.size();
    for (int i = 0; i < linhas.size(); ++i) {
        const QString l = linhas[i].trimmed();
        if (l.startsWith(u'[')) {
            if (seccao >= 0) {
                fim = i;
                break;
            }
            if (l.compare(QStringLiteral("[Config]"), Qt::CaseInsensitive) == 0)
                seccao = i;
        }
    }
    const QString nova = chave + u'=' + valor;
    // Without the group, it is appended after one blank separator line, unless the file was empty.
    if (seccao < 0) {
        if (!linhas.isEmpty())
            linhas << QString();
        linhas << QStringLiteral("[Config]") << nova;
    } else {
        bool feito = false;
        for (int i = seccao + 1; i < fim; ++i) {
            const QString l = linhas[i].trimmed();
            // Keys match without regard to case on the text before the first "=". The first match
            // is replaced, and the new line uses the caller's spelling of the key.
            if (l.section(u'=', 0, 0).trimmed().compare(chave, Qt::CaseInsensitive) == 0) {
                linhas[i] = nova;
                feito = true;
                break;
            }
        }
        // A new key goes after the group's last one, before the blank lines that end it.
        while (!feito && fim - 1 > seccao && linhas[fim - 1].trimmed().isEmpty())
            --fim;
        if (!feito)
            linhas.insert(fim, nova);
    }
    // QSaveFile writes to a temporary file; the original is left untouched unless commit succeeds.
    QSaveFile out(f);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write((linhas.join(u'\n') + u'\n').toUtf8());
    return out.commit();
}

QString le_rede_utilizador() {
    return le_config_utilizador(QStringLiteral("Rede"));
}

bool grava_rede_utilizador(const QString& codigo) {
    return grava_config_utilizador(QStringLiteral("Rede"), codigo);
}

} // namespace quorvel::app
