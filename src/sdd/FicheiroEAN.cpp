/*
 * Reads, writes and checks EAN files for the EAN screens. Le_EAN turns a file into text after
 * refusing folders, unreadable, oversized and binary files. grava builds the CR LF bytes of a
 * DocumentoEAN's records, runs them through valida_EAN_dados, and only then writes them, moving
 * the document's current file on success. grava_EAN writes to a chosen path, while
 * grava_EAN_na_pasta moves to the next free name of the day's series when the one it picked is
 * taken meanwhile. autorizacao_ean and ValidaGeraisEAN compute an authorisation number and look
 * for it among the records.
 */
#include "sdd/FicheiroEAN.h"

#include "app/ContextoValidacao.h"
#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "files/NomeDiario.h"
#include "sdd/DocumentoEAN.h"
#include "sdd/Referencias.h"
#include "sdd/RegistoEAN.h"
#include "sdd/ValidaEAN.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::sdd {

namespace {

namespace reg = registo_ean;

// Visual Basic's numbers for the failures the log has always named.
constexpr int erro_ficheiro_nao_encontrado = 53;
constexpr int erro_acesso = 75;
constexpr int erro_formato = 13;
// No EAN file comes near this size (a million records); anything larger is not one.
constexpr qint64 tamanho_maximo = qint64(reg::comprimento_linha) * 1'000'000;
// How many lines of the check's error list a refusal quotes.
constexpr int linhas_erro_citadas = 6;

const QString extensao_ean = QStringLiteral(".ean");

// Tells the user and writes the log entry for a failed read; the number only chooses the log's
// error code.
void falha_leitura(const QString& caminho, int numero, const QString& descricao) {
    app::mostra_mensagem(
        0, QStringLiteral("Não foi possível ler o ficheiro ") + caminho + QStringLiteral(": ") + descricao,
        1);
    app::regista_log(
        app::texto_erro(QStringLiteral("Le_EAN"), numero, descricao + QStringLiteral(" (") + caminho + u')'));
}

// Empty paths never match, so a new document, whose opened file is "", never blocks a save. When
// both files exist, their canonical paths are compared, which also catches links and other
// spellings of one file; otherwise the cleaned absolute paths are compared.
bool mesmo_ficheiro(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// The check's verdict on the bytes about to be written: "" when every record is correct.
QString verifica(const QByteArray& bytes, const QString& id_cred) {
    app::ContextoValidacao contexto;
    contexto.id_cred = id_cred;
    contexto.mostrada = true; // keep the error lines, to quote them
    const int r = valida_EAN_dados(contexto, bytes);
    if (contexto.falha == app::FalhaValidacao::Ambiente)
        return QStringLiteral("Não foi possível verificar os registos: ") + contexto.motivo_falha;
    if (r == app::validacao_valida && contexto.registos_errados == 0)
        return {};
    QString texto = QStringLiteral("O ficheiro não foi gravado porque tem registos com erros:");
    // At most linhas_erro_citadas lines are quoted: with 9 error lines, the text holds the first 6
    // and then "   ...".
    for (int i = 0; i < contexto.erros.size() && i < linhas_erro_citadas; ++i)
        texto += app::quebra + contexto.erros[i];
    if (contexto.erros.size() > linhas_erro_citadas)
        texto += app::quebra + QStringLiteral("   ...");
    return texto;
}

} // namespace

// Adds a separator only when the application path has none, so "/opt/app" and "/opt/app/" both
// give "/opt/app/TRANSFER/EAN/".
QString pasta_ean() {
    QString base = app::estado().path_aplicacao;
    if (!base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    return base + QStringLiteral("TRANSFER/EAN/");
}

QString escolhe_ficheiro_ean() {
    QDir().mkpath(pasta_ean());
    return app::interface_utilizador().escolhe_ficheiro(
        QStringLiteral("Consulta/Manutenção"), pasta_ean(),
        QStringLiteral("Envio de Autorizações de Débito(*.ean;*.txt)|*.ean;*.txt"));
}

QString nome_novo_ean() {
    return files::nome_diario(app::hoje(), primeiro_contador_criacao, extensao_ean);
}

QString Le_EAN(const QString& caminho) {
    QFile f(caminho);
    if (!f.exists())
        return {};
    if (QFileInfo(caminho).isDir()) {
        falha_leitura(caminho, erro_acesso, QStringLiteral("é uma pasta, não um ficheiro."));
        return erro_grave_ean;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        falha_leitura(caminho, erro_acesso, app::em_portugues(f.errorString()));
        return erro_grave_ean;
    }
    if (f.size() > tamanho_maximo) {
        falha_leitura(caminho, erro_formato, QStringLiteral("é demasiado grande para um ficheiro EAN."));
        return erro_grave_ean;
    }
    // Reads one byte more than the limit, so a file that grew past it after the size check is
    // caught below instead of being cut short.
    const QByteArray bytes = f.read(tamanho_maximo + 1);
    if (f.error() != QFileDevice::NoError) {
        falha_leitura(caminho, erro_ficheiro_nao_encontrado, app::em_portugues(f.errorString()));
        return erro_grave_ean;
    }
    if (bytes.size() > tamanho_maximo) { // a device or a file that grew meanwhile
        falha_leitura(caminho, erro_formato, QStringLiteral("é demasiado grande para um ficheiro EAN."));
        return erro_grave_ean;
    }
    // A NUL byte marks a binary file; text records never hold one.
    if (bytes.contains('\0')) {
        falha_leitura(caminho, erro_formato, QStringLiteral("não é um ficheiro de texto."));
        return erro_grave_ean;
    }
    return app::de_cp1252(bytes);
}

namespace {

// Checks run before anything touches the disk, in this order: no records, the opened file as
// target, characters Windows-1252 cannot hold, then the record check. Any of them leaves the disk
// and the document as they were.
int grava(const QString& caminho, DocumentoEAN& doc, const QString& id_cred, QString* motivo, bool* ocupado) {
    const auto recusa = [&](const QString& texto) {
        if (motivo)
            *motivo = texto;
        return ean_nao_gravado;
    };
    if (doc.vazio())
        return recusa(QStringLiteral("Ficheiro sem registos!"));
    if (mesmo_ficheiro(caminho, doc.ficheiro_aberto()))
        return recusa(QStringLiteral("O ficheiro ") + caminho +
                      QStringLiteral(" é o ficheiro aberto e não é alterado: escolha outro local."));
    QByteArray bytes;
    bytes.reserve(doc.registos().size() * reg::comprimento_linha);
    for (qsizetype i = 0; i < doc.registos().size(); ++i) {
        bool ok = true;
        bytes += app::para_cp1252(doc.registos()[i], &ok);
        if (!ok)
            return recusa(QStringLiteral("O registo ") + QString::number(i + 1) +
                          QStringLiteral(" tem caracteres que não podem ser escritos no ficheiro EAN."));
        bytes += "\r\n";
    }
    if (const QString erro = verifica(bytes, id_cred); !erro.isEmpty())
        return recusa(erro);
    // The folder where EAN files are kept is made when missing; any other must exist.
    if (QDir::cleanPath(QFileInfo(caminho).absolutePath()) == QDir::cleanPath(pasta_ean()))
        QDir().mkpath(pasta_ean());
    QString erro;
    // grava_EAN_na_pasta passes ocupado and writes through grava_novo, which sets it when the name
    // is already taken; grava_EAN writes through grava_destino.
    const bool gravado = ocupado ? app::grava_novo(caminho, bytes, erro, *ocupado) : app::grava_destino(caminho, bytes, erro);
    // A taken name returns without setting motivo or writing a log line, so the caller tries the
    // next name rather than showing an error.
    if (ocupado && *ocupado)
        return ean_nao_gravado;
    if (!gravado) {
        app::regista_log(app::texto_erro(QStringLiteral("grava_EAN"), erro_acesso,
                                         erro + QStringLiteral(" (") + caminho + u')'));
        return recusa(erro);
    }
    // Only a successful write moves the document's current file to the new path.
    doc.define_ficheiro_corrente(caminho);
    return ean_gravado;
}

} // namespace

int grava_EAN(const QString& caminho, DocumentoEAN& doc, const QString& id_cred, QString* motivo) {
    return grava(caminho, doc, id_cred, motivo, nullptr);
}

// The folder gets a trailing separator before names are appended. It must already be a folder
// unless it is pasta_ean().
QString grava_EAN_na_pasta(const QString& pasta, int primeiro, DocumentoEAN& doc, const QString& id_cred,
                           QString& motivo) {
    QString base = pasta;
    if (!base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    if (QDir::cleanPath(base) == QDir::cleanPath(pasta_ean()))
        QDir().mkpath(base); // before the free name is looked for in it
    if (!QFileInfo(base).isDir()) {
        motivo = QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente!");
        return {};
    }
    // Another program may take the free name first: the file then takes the next one.
    for (;;) {
        const QString caminho = base + files::primeiro_nome_livre(base, extensao_ean, primeiro);
        bool ocupado = false;
        if (grava(caminho, doc, id_cred, &motivo, &ocupado) == ean_gravado)
            return caminho;
        // Any refusal other than a taken name ends the loop, with motivo already set by grava.
        if (!ocupado)
            return {};
    }
}

// Example: id_cred "123" and referencia "45" give r9 "000000045", and algoritmo_ficheiro_ean gets
// "000123000000045". The result is r9 followed by what that routine returns.
QString autorizacao_ean(const QString& id_cred, const QString& referencia) {
    const QString zero = QStringLiteral("0");
    const QString r9 = app::lpad(referencia, 9, zero);
    return r9 + algoritmo_ficheiro_ean(QString(app::lpad(id_cred, 6, zero) + r9));
}

int ValidaGeraisEAN(const QStringList& registos, const QString& numero, const QString& origem,
                    const QString& operacao, int marcada) {
    const QString n = numero.trimmed();
    const bool alterar = operacao == QLatin1String("ALTERAR");
    bool encontrado = false, mesma_origem = false;
    for (int i = 0; i < registos.size(); ++i) {
        // Each record goes back to Windows-1252 bytes because the field readers of registo_ean
        // take the record's bytes.
        const QByteArray r = app::para_cp1252(registos[i]);
        if (app::de_cp1252(reg::autorizacao(r)).trimmed() != n)
            continue;
        // When altering, the record being changed does not clash with itself.
        if (alterar && i == marcada)
            continue;
        encontrado = true;
        // The origin is looked at only for insertions, so "ALTERAR" always gets the second
        // message.
        if (!alterar && app::de_cp1252(reg::origem(r)).trimmed() == origem)
            mesma_origem = true;
    }
    if (!encontrado)
        return -1;
    app::mostra_mensagem(0,
                         mesma_origem
                             ? QStringLiteral("Já existe um registo com o mesmo Número de Autorização e o "
                                              "mesmo Sistema de Origem.")
                             : QStringLiteral("O Número de Autorização já existe associado a outro registo."),
                         1);
    // cursor_normal runs only on the clash path; a result of -1 leaves the cursor as it was.
    app::cursor_normal();
    return 0;
}

} // namespace quorvel::sdd
