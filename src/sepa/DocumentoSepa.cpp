/*
 * Writes a DocumentoSepa as a UTF-8 pain.001 credit-transfer or pain.008 direct-debit XML message.
 * Escritor appends indented elements to a single byte array, and callers must pair each abre with
 * a fecha in nesting order, since the indentation level is shared between them. Small helpers
 * write the recurring blocks (bank agent, account, party and free text). xml_sepa writes the group
 * header, then one payment block holding every transaction. The element chosen for the date, the
 * ordering party and the transactions depends on whether the document is a debit.
 */
#include "sepa/DocumentoSepa.h"

namespace quorvel::sepa {

namespace {

// Builds the document as bytes: a hundred thousand transactions make tens of megabytes, which
// a plain append writes fastest.
class Escritor {
public:
    // The XML declaration is written once, before any element.
    explicit Escritor(qsizetype reserva) {
        m_xml.reserve(reserva);
        m_xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    }

    // Each abre raises the nesting level by one, and the matching fecha lowers it before
    // indenting, so the closing tag lines up with its opening tag.
    void abre(const char* nome, const QByteArray& atributos = {}) {
        recuo();
        m_xml += '<';
        m_xml += nome;
        m_xml += atributos;
        m_xml += ">\n";
        ++m_nivel;
    }
    void fecha(const char* nome) {
        --m_nivel;
        recuo();
        m_xml += "</";
        m_xml += nome;
        m_xml += ">\n";
    }
    // Each call writes a leaf element on a single line. atributos must begin with a space, as
    // euros does.
    void elemento(const char* nome, const QString& valor, const QByteArray& atributos = {}) {
        recuo();
        m_xml += '<';
        m_xml += nome;
        m_xml += atributos;
        m_xml += '>';
        escapa(valor);
        m_xml += "</";
        m_xml += nome;
        m_xml += ">\n";
    }
    // Moves the buffer out, leaving the writer empty, so fim is called once, at the end.
    QByteArray fim() { return std::move(m_xml); }

private:
    // Indentation is two spaces per open element.
    void recuo() { m_xml.append(2 * m_nivel, ' '); }
    void escapa(const QString& valor) {
        // The value is escaped byte by byte on its UTF-8 form. Multi-byte sequences only contain
        // bytes of 0x80 and above, which never equal the escaped ASCII characters, so they pass
        // through unchanged.
        const QByteArray u = valor.toUtf8();
        for (char c : u) {
            switch (c) {
            case '&': m_xml += "&amp;"; break;
            case '<': m_xml += "&lt;"; break;
            case '>': m_xml += "&gt;"; break;
            case '"': m_xml += "&quot;"; break;
            default: m_xml += c;
            }
        }
    }

    QByteArray m_xml;
    int m_nivel = 0;
};

// A bank identified by its BIC, or by nothing ("NOTPROVIDED") when the account's IBAN is
// enough.
void agente(Escritor& e, const char* nome, const QString& bic) {
    e.abre(nome);
    e.abre("FinInstnId");
    // An empty BIC is written as an Othr identifier NOTPROVIDED instead of a BIC element.
    if (bic.isEmpty()) {
        e.abre("Othr");
        e.elemento("Id", QStringLiteral("NOTPROVIDED"));
        e.fecha("Othr");
    } else {
        e.elemento("BIC", bic);
    }
    e.fecha("FinInstnId");
    e.fecha(nome);
}

void conta(Escritor& e, const char* nome, const QString& iban) {
    e.abre(nome);
    e.abre("Id");
    e.elemento("IBAN", iban);
    e.fecha("Id");
    e.fecha(nome);
}

void parte(Escritor& e, const char* nome, const QString& designacao) {
    e.abre(nome);
    e.elemento("Nm", designacao);
    e.fecha(nome);
}

// Empty free text writes no RmtInf element at all.
void texto_livre(Escritor& e, const QString& texto) {
    if (texto.isEmpty())
        return;
    e.abre("RmtInf");
    e.elemento("Ustrd", texto);
    e.fecha("RmtInf");
}

const QByteArray euros = QByteArrayLiteral(" Ccy=\"EUR\"");

void transferencia(Escritor& e, const TransacaoSepa& t) {
    e.abre("CdtTrfTxInf");
    e.abre("PmtId");
    e.elemento("EndToEndId", t.id_ponta_a_ponta);
    e.fecha("PmtId");
    e.abre("Amt");
    e.elemento("InstdAmt", montante_sepa(t.centimos), euros);
    e.fecha("Amt");
    parte(e, "Cdtr", t.nome);
    conta(e, "CdtrAcct", t.iban);
    texto_livre(e, t.texto_livre);
    e.fecha("CdtTrfTxInf");
}

void debito(Escritor& e, const DocumentoSepa& d, const TransacaoSepa& t) {
    e.abre("DrctDbtTxInf");
    e.abre("PmtId");
    e.elemento("EndToEndId", t.id_ponta_a_ponta);
    e.fecha("PmtId");
    e.elemento("InstdAmt", montante_sepa(t.centimos), euros);
    e.abre("DrctDbtTx");
    e.abre("MndtRltdInf");
    e.elemento("MndtId", t.mandato);
    e.elemento("DtOfSgntr", d.data_assinatura.toString(Qt::ISODate));
    e.fecha("MndtRltdInf");
    e.fecha("DrctDbtTx");
    // The debtor's bank is always written as NOTPROVIDED, whatever d.bic is.
    agente(e, "DbtrAgt", QString());
    parte(e, "Dbtr", t.nome);
    conta(e, "DbtrAcct", t.iban);
    texto_livre(e, t.texto_livre);
    e.fecha("DrctDbtTxInf");
}

} // namespace

QString nome_esquema(TipoMensagem tipo) {
    return tipo == TipoMensagem::Debito ? QStringLiteral("pain.008.001.02") : QStringLiteral("pain.001.001.03");
}

QString montante_sepa(qint64 centimos) {
    const char* sinal = centimos < 0 ? "-" : "";
    // The negation is done in unsigned arithmetic, so even the most negative qint64 is handled.
    // For example, -5 gives "-0.05" and 123456 gives "1234.56".
    const quint64 absoluto = centimos < 0 ? 0 - quint64(centimos) : quint64(centimos);
    return QStringLiteral("%1%2.%3")
        .arg(QLatin1String(sinal))
        .arg(absoluto / 100)
        .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

QByteArray xml_sepa(const DocumentoSepa& d) {
    const bool debitos = d.tipo == TipoMensagem::Debito;
    const QString numero = QString::number(d.transacoes.size());
    const QString soma = montante_sepa(d.total);

    // The reservation grows with the number of transactions. The buffer still grows on its own if
    // it is exceeded.
    Escritor corpo(2048 + qsizetype(d.transacoes.size()) * 640);
    const QByteArray ns = " xmlns=\"urn:iso:std:iso:20022:tech:xsd:" + nome_esquema(d.tipo).toLatin1() +
                          "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    corpo.abre("Document", ns);
    const char* mensagem = debitos ? "CstmrDrctDbtInitn" : "CstmrCdtTrfInitn";
    corpo.abre(mensagem);

    corpo.abre("GrpHdr");
    corpo.elemento("MsgId", d.id_mensagem);
    corpo.elemento("CreDtTm", d.criacao.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    // The count and the control sum are repeated in the payment block, because the whole document
    // holds a single payment block.
    corpo.elemento("NbOfTxs", numero);
    corpo.elemento("CtrlSum", soma);
    parte(corpo, "InitgPty", d.nome_ordenante);
    corpo.fecha("GrpHdr");

    corpo.abre("PmtInf");
    corpo.elemento("PmtInfId", d.id_pagamento);
    corpo.elemento("PmtMtd", debitos ? QStringLiteral("DD") : QStringLiteral("TRF"));
    corpo.elemento("NbOfTxs", numero);
    corpo.elemento("CtrlSum", soma);
    corpo.abre("PmtTpInf");
    corpo.abre("SvcLvl");
    corpo.elemento("Cd", QStringLiteral("SEPA"));
    corpo.fecha("SvcLvl");
    // Salary transfers get category purpose SALA, and debits get CORE and the sequence type. The
    // else means debits never get SALA.
    if (debitos) {
        corpo.abre("LclInstrm");
        corpo.elemento("Cd", QStringLiteral("CORE"));
        corpo.fecha("LclInstrm");
        corpo.elemento("SeqTp", d.sequencia);
    } else if (d.salarios) {
        corpo.abre("CtgyPurp");
        corpo.elemento("Cd", QStringLiteral("SALA"));
        corpo.fecha("CtgyPurp");
    }
    corpo.fecha("PmtTpInf");
    const QString data = d.data.toString(Qt::ISODate);
    if (debitos) {
        corpo.elemento("ReqdColltnDt", data);
        parte(corpo, "Cdtr", d.nome_ordenante);
        conta(corpo, "CdtrAcct", d.iban_ordenante);
        agente(corpo, "CdtrAgt", d.bic);
        corpo.elemento("ChrgBr", QStringLiteral("SLEV"));
        corpo.abre("CdtrSchmeId");
        corpo.abre("Id");
        corpo.abre("PrvtId");
        corpo.abre("Othr");
        corpo.elemento("Id", d.id_credor);
        corpo.abre("SchmeNm");
        corpo.elemento("Prtry", QStringLiteral("SEPA"));
        corpo.fecha("SchmeNm");
        corpo.fecha("Othr");
        corpo.fecha("PrvtId");
        corpo.fecha("Id");
        corpo.fecha("CdtrSchmeId");
        for (const TransacaoSepa& t : d.transacoes)
            debito(corpo, d, t);
    } else {
        corpo.elemento("ReqdExctnDt", data);
        parte(corpo, "Dbtr", d.nome_ordenante);
        conta(corpo, "DbtrAcct", d.iban_ordenante);
        agente(corpo, "DbtrAgt", d.bic);
        corpo.elemento("ChrgBr", QStringLiteral("SLEV"));
        for (const TransacaoSepa& t : d.transacoes)
            transferencia(corpo, t);
    }
    corpo.fecha("PmtInf");
    corpo.fecha(mensagem);
    corpo.fecha("Document");
    return corpo.fim();
}

} // namespace quorvel::sepa
