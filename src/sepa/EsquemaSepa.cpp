/*
 * Checks a SEPA XML message against the XSD of its message type with libxml2, reading the message
 * as a stream through a text reader. Each type's schema is parsed on first use and kept in a
 * static map guarded by a mutex. A schema that could not be read or parsed is kept as well, so
 * later calls report the same reason without reading the file again. Each validation builds its
 * own validation context and reader, and gathers libxml2's structured errors into an Erros value.
 * The result comes back as a ValidacaoEsquema.
 */
#include "sepa/EsquemaSepa.h"

#include "app/Config.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

#include <climits>
#include <map>
#include <memory>
#include <mutex>

namespace quorvel::sepa {

namespace {

// The most messages kept word for word. Later ones are only counted, so the list returned holds at
// most 50 lines plus one summary line.
constexpr int maximo_erros = 50;

// linhas holds the kept messages and contados counts every error, including those past the cap.
// Validity is decided on contados, not on linhas.
struct Erros {
    QStringList linhas;
    int contados = 0;
};

// libxml2's wording of what it met, with the line of the message.
void junta_erro(void* dados, xmlErrorPtr erro) {
    auto* e = static_cast<Erros*>(dados);
    if (!erro)
        return;
    // Counted before the cap is tested, so dropped errors still raise contados. With 53 errors, 50
    // lines are kept, contados ends at 53, and the caller adds "... e mais 3 erros".
    if (++e->contados > maximo_erros)
        return;
    // A null message becomes an empty text, so only the line prefix may remain.
    QString texto = QString::fromUtf8(erro->message ? erro->message : "").trimmed();
    if (erro->line > 0)
        texto = QStringLiteral("linha %1: %2").arg(erro->line).arg(texto);
    e->linhas.append(texto);
}

// A parsed schema, kept for the program's life (libxml2 schemas may be shared by validations
// running at once; each validation has its own context).
struct EsquemaLido {
    xmlSchemaPtr esquema = nullptr;
    QString erro;

    EsquemaLido() = default;
    ~EsquemaLido() {
        if (esquema)
            xmlSchemaFree(esquema);
    }
    EsquemaLido(const EsquemaLido&) = delete;
    EsquemaLido& operator=(const EsquemaLido&) = delete;
};

// The entry is created in the map before the file is read, so a failure (erro set, esquema null)
// is cached too. std::map nodes do not move on insertion, so the reference returned stays valid
// while other types are added. The lock is held through parsing, so first calls for different
// types run one after the other.
const EsquemaLido& esquema(TipoMensagem tipo) {
    static std::mutex guarda;
    static std::map<TipoMensagem, EsquemaLido> lidos;
    const std::lock_guard<std::mutex> trinco(guarda);
    auto it = lidos.find(tipo);
    if (it != lidos.end())
        return it->second;
    EsquemaLido& l = lidos[tipo];
    xmlInitParser();
    const QString caminho = ficheiro_esquema(tipo);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        l.erro = QStringLiteral("Não foi possível ler o esquema %1 (%2).").arg(caminho, f.errorString());
        return l;
    }
    const QByteArray texto = f.readAll();
    Erros erros;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(texto.constData(), int(texto.size()));
    if (pc) {
        xmlSchemaSetParserStructuredErrors(pc, junta_erro, &erros);
        l.esquema = xmlSchemaParse(pc);
        xmlSchemaFreeParserCtxt(pc);
    }
    // Also reached when no parser context could be made. Then no errors were gathered and the
    // message ends after the colon.
    if (!l.esquema)
        l.erro = QStringLiteral("O esquema %1 não é válido: %2").arg(caminho, erros.linhas.join(QStringLiteral("; ")));
    return l;
}

} // namespace

QString ficheiro_esquema(TipoMensagem tipo) {
    return app::directoria_dados_entregues() + QStringLiteral("/sepa/") + nome_esquema(tipo) +
           QStringLiteral(".xsd");
}

ValidacaoEsquema valida_esquema(QByteArrayView xml, TipoMensagem tipo) {
    ValidacaoEsquema r;
    const EsquemaLido& e = esquema(tipo);
    if (!e.esquema) {
        r.sem_esquema = true;
        r.erros.append(e.erro);
        return r;
    }
    // libxml2 takes the size as an int, so a larger buffer is refused rather than cut short.
    if (xml.size() > INT_MAX) {
        r.erros.append(QStringLiteral("A mensagem XML é grande demais para ser verificada."));
        return r;
    }
    Erros erros;
    const std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> contexto(
        xmlSchemaNewValidCtxt(e.esquema), xmlSchemaFreeValidCtxt);
    const std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> leitor(
        xmlReaderForMemory(xml.data(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET),
        xmlFreeTextReader);
    if (!contexto || !leitor) {
        r.erros.append(QStringLiteral("Memória insuficiente para verificar a mensagem XML."));
        return r;
    }
    // Set before the schema is plugged in, the reader relays the schema's errors here too.
    xmlTextReaderSetStructuredErrorHandler(leitor.get(), junta_erro, &erros);
    // A nonzero return means the schema could not be attached to the reader.
    if (xmlTextReaderSchemaValidateCtxt(leitor.get(), contexto.get(), 0) != 0) {
        r.erros.append(QStringLiteral("Não foi possível verificar a mensagem XML."));
        return r;
    }
    // Clears the parser's last error, so an error left by earlier parsing is not taken for this
    // document's error.
    xmlResetLastError();
    // xmlTextReaderRead gives 1 for each node, 0 at the end of the document, and -1 on an error.
    // The loop stops at the first value that is not 1.
    int passo;
    while ((passo = xmlTextReaderRead(leitor.get())) == 1) {
    }
    // With the schema plugged in, the reader does not relay a document that is not well
    // formed; the parser's last error tells it.
    if (passo != 0 && erros.contados == 0)
        junta_erro(&erros, xmlGetLastError());
    // Valid needs all three: the reader reached the end, it reports the document valid, and not a
    // single error was relayed.
    const bool valido = passo == 0 && xmlTextReaderIsValid(leitor.get()) == 1 && erros.contados == 0;
    r.erros = erros.linhas;
    if (erros.contados > maximo_erros)
        r.erros.append(QStringLiteral("... e mais %1 erros").arg(erros.contados - maximo_erros));
    // Makes sure a failure always comes with at least one line to show.
    if (!valido && r.erros.isEmpty())
        r.erros.append(QStringLiteral("A mensagem XML não cumpre o esquema %1.").arg(nome_esquema(tipo)));
    r.valido = valido;
    return r;
}

} // namespace quorvel::sepa
