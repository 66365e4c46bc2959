/*
 * Turns the bytes of a PS2 order file into a SEPA document, either a credit transfer or a direct
 * debit, for a company, together with a report of every value that was changed or assumed.
 * converte_ficheiro checks and reads the file from disk, then hands the bytes to converte_ps2.
 * converte_ps2 first runs the PS2 validator with message boxes silenced, and refuses the file
 * unless it passes whole. It then reads the header, every detail record and the trailer, and fills
 * a DocumentoSepa. Each failure returns a ConversaoSepa whose Recusa kind names the cause, so a
 * refusal never carries a half-built document.
 */
#include "sepa/ConversaoSepa.h"

#include "app/ContextoValidacao.h"
#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Mensagens.h"
#include "app/Estado.h"
#include "app/TextoSepa.h"
#include "banking/Iban.h"
#include "db/clsBaseDados.h"
#include "files/LeitorPS2.h"
#include "files/RegistoPS2.h"
#include "files/ValidaPS2.h"
#include "parties/Terceiros.h"
#include "sdd/Referencias.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorvel::sepa {

namespace {

using orders::TipoOrdem;

// The largest file converte_ficheiro reads: 256 MiB. A bigger one is refused from its size before
// anything is read.
constexpr qint64 maximo_ficheiro = 256LL * 1024 * 1024;
// The largest amount a SEPA payment may carry: 999 999 999,99.
constexpr qint64 maximo_centimos_sepa = 99999999999LL;
// These limits are the maximum handed to para_sepa: 70 for names, 35 for identifiers and
// references, and 140 for free text.
constexpr int maximo_nome = 70;
constexpr int maximo_id = 35;
constexpr int maximo_texto_livre = 140;
// At most this many validation errors are copied into detalhes when the validator refuses a file.
constexpr int linhas_detalhe = 20;

// Written wherever a name or an identifier comes out empty, so that no element of the message is
// left empty.
const QString nao_indicado = QStringLiteral("NOTPROVIDED");

// montante_sepa(123456) gives "1234.56", and this function turns it into "1234,56" for messages
// shown to the user.
QString formata_euros(qint64 centimos) {
    return montante_sepa(centimos).replace(u'.', u',');
}

// A text made fit for the message, its changes told in the report under the record and field.
QString texto_sepa(const QString& texto, int maximo, const QString& onde, QStringList& relatorio) {
    // The text is trimmed before fitting, so its padding does not count against maximo, and
    // trimmed again afterwards. All the changes for one field become a single report line, joined
    // with "; ".
    const app::TextoSepa t = app::para_sepa(texto.trimmed(), maximo);
    if (!t.alteracoes.isEmpty())
        relatorio.append(onde + QStringLiteral(": ") + t.alteracoes.join(QStringLiteral("; ")));
    return t.texto.trimmed();
}

// An identifier: a text of the message's characters that neither starts nor ends with "/" and
// holds no "//" (the banks refuse such identifiers).
QString identificador(const QString& texto, const QString& onde, QStringList& relatorio) {
    // The text is first fitted to 35 characters, so the slash rules below apply to the text that
    // goes into the message.
    QString id = texto_sepa(texto, maximo_id, onde, relatorio);
    QString limpo = id;
    // A single replace pass turns "///" into "//", so the loop repeats until no "//" is left. For
    // example, "/AB//C/" becomes "/AB/C/", then "AB/C/", then "AB/C".
    while (limpo.contains(QStringLiteral("//")))
        limpo.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (limpo.startsWith(u'/'))
        limpo.remove(0, 1);
    while (limpo.endsWith(u'/'))
        limpo.chop(1);
    limpo = limpo.trimmed();
    // A line is reported only when slashes were actually removed, so changes made by para_sepa are
    // not reported a second time.
    if (limpo != id)
        relatorio.append(onde + QStringLiteral(": barras «/» retiradas do início, do fim ou repetidas"));
    return limpo;
}

// Bank, branch, account and check digits are joined in this order, which must match the key that
// le_nomes_por_nib builds from banco, balcao, conta and chdgt.
QString nib_de(const files::CamposDetalhePS2& d) {
    return QString::fromLatin1(d.banco) + QString::fromLatin1(d.balcao) + QString::fromLatin1(d.conta) +
           QString::fromLatin1(d.ckdg);
}

// Both Fornecedores and any value not listed in the switch fall through to "fornecedor".
QString palavra_terceiro(TipoOrdem tipo) {
    switch (tipo) {
    case TipoOrdem::Salarios: return QStringLiteral("empregado");
    case TipoOrdem::Cobrancas: return QStringLiteral("cliente");
    case TipoOrdem::Fornecedores: break;
    }
    return QStringLiteral("fornecedor");
}

// Puts the silent interface in place for its lifetime and the previous one back afterwards.
class SemMensagens final {
public:
    // The current interface is saved before the silent one is installed. The silent interface is a
    // member, so it lives as long as it stays installed. Copying is deleted because each copy
    // would restore the previous interface again.
    SemMensagens() : m_anterior(&app::interface_utilizador()) { app::instala_interface(&m_silenciosa); }
    ~SemMensagens() { app::instala_interface(m_anterior); }
    SemMensagens(const SemMensagens&) = delete;
    SemMensagens& operator=(const SemMensagens&) = delete;

private:
    app::UserInterface* m_anterior;
    app::InterfaceSilenciosa m_silenciosa;
};

// Every other field keeps its default value. Because recusa is no longer Nenhuma, ok() returns
// false and the caller ignores the empty document.
ConversaoSepa recusa(Recusa tipo, const QString& erro) {
    ConversaoSepa c;
    c.recusa = tipo;
    c.erro = erro;
    return c;
}

// Message identifiers: the file's name (letters, digits, "." and "-", at most 15) and the
// creation time to the millisecond.
QString id_mensagem(const QString& nome_ficheiro, const QDateTime& criacao) {
    // Only ASCII letters, digits, "." and "-" are kept. "ordem_03.ps2" becomes "ordem03.ps2" and
    // is then cut to 15 characters. Any leading "." or "-" is removed afterwards.
    QString nome;
    for (QChar c : QFileInfo(nome_ficheiro).fileName())
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
            c == u'-')
            nome.append(c);
    nome = nome.left(15);
    while (nome.startsWith(u'.') || nome.startsWith(u'-'))
        nome.remove(0, 1);
    // A name with no usable character falls back to "PS2". The result is at most 15 + 1 + 17 = 33
    // characters, since the time format has 17 digits.
    if (nome.isEmpty())
        nome = QStringLiteral("PS2");
    return nome + u'-' + criacao.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

} // namespace

// The match is exact and case-sensitive, so "rcur" is refused.
bool sequencia_valida(const QString& sequencia) {
    static const QStringList validas{QStringLiteral("FRST"), QStringLiteral("RCUR"), QStringLiteral("OOFF"),
                                     QStringLiteral("FNAL")};
    return validas.contains(sequencia);
}

bool bic_valido(const QString& bic) {
    // The pattern is six letters, then a letter or a digit from 2 to 9, then a letter other than
    // "O" or a digit, then an optional group of three letters or digits.
    static const QRegularExpression forma(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    return forma.match(bic).hasMatch();
}

std::optional<NomesPorNib> le_nomes_por_nib(db::clsBaseDados& bd, TipoOrdem tipo, qint64 empresa) {
    // The kind of order chooses the table: staff for salaries, clients for collections, and
    // suppliers for everything else. The company is passed as a bound parameter.
    const parties::Tabela& t = tipo == TipoOrdem::Salarios   ? parties::tabela_pessoal()
                               : tipo == TipoOrdem::Cobrancas ? parties::tabela_clientes()
                                                              : parties::tabela_fornecedores();
    // The table's name is the program's own, never the user's.
    const auto rs = bd.AbreRecordSet(QStringLiteral("SELECT Codigo, nome, banco, balcao, conta, chdgt FROM ") +
                                         t.nome + QStringLiteral(" WHERE CodigoEmpr = ? ORDER BY Codigo"),
                                     {empresa});
    // A failed query becomes nullopt. An empty map means the query succeeded but no party matched.
    if (!rs)
        return std::nullopt;
    NomesPorNib nomes;
    for (db::Recordset r = *rs; !r.eof(); r.moveNext()) {
        const QString nib = r.field(2).toString().trimmed() + r.field(3).toString().trimmed() +
                            r.field(4).toString().trimmed() + r.field(5).toString().trimmed();
        // Rows whose joined account fields are not exactly 21 characters long are skipped. A NIB
        // shared by several parties collects all of them, in the order the query returns them (by
        // Codigo), so first() is the one with the first code.
        if (nib.size() == 21)
            nomes[nib].append({r.field(0).toString().trimmed(), r.field(1).toString().trimmed()});
    }
    return nomes;
}

ConversaoSepa converte_ps2(QByteArrayView dados, const QString& nome_ficheiro, const db::EmpresaActiva& empresa,
                           const OpcoesSepa& opcoes,
                           const std::function<std::optional<NomesPorNib>(TipoOrdem)>& nomes) {
    // The currency first: the validator tells a wrong one only in a message box.
    if (dados.size() >= 33 && dados.first(3) == "PS2" && dados.sliced(30, 3) != "EUR")
        return recusa(Recusa::Conteudo, QStringLiteral("Registo 1: a moeda do ficheiro é %1; só ordens em euros (EUR) "
                                                       "podem ser convertidas.")
                                            .arg(app::de_cp1252(dados.sliced(30, 3).toByteArray())));
    // Only a file the validator passes whole is converted: its layout, counts, totals and NIBs
    // are then known to be right. What it finds is listed with the refusal, so it shows no box
    // of its own meanwhile (it runs to the end without handing control to any other window).
    {
        // The silent interface and the validation context last only for this block. The previous
        // interface is back in place before the conversion itself starts.
        const SemMensagens sem_mensagens;
        app::ContextoValidacao contexto;
        contexto.mostrada = true;
        contexto.id_cred = empresa.id_cred;
        // The header's operation code is taken from bytes 4 and 5, but only when the data holds at
        // least 6 bytes.
        if (dados.size() >= 6)
            contexto.codope_cabecalho = QString::fromLatin1(dados.sliced(4, 2));
        const app::ValidacaoEmCurso em_curso(contexto);
        const files::ResultadoValidacaoPS2 v = files::valida_ps2_memoria(contexto, dados);
        // A failure of the environment, such as the database or memory, is reported as Ambiente
        // and not blamed on the file's content.
        if (contexto.falha == app::FalhaValidacao::Ambiente)
            return recusa(Recusa::Ambiente, contexto.motivo_falha);
        // The file is refused when the result is not valid, when any record is faulty, or when the
        // validator reports v.alterado. qMax keeps the message from saying "0 registos errados"
        // when the refusal comes from the result or from v.alterado alone.
        if (v.resultado != app::validacao_valida || contexto.registos_errados != 0 || v.alterado) {
            ConversaoSepa c = recusa(
                Recusa::Conteudo,
                QStringLiteral("O ficheiro não passa a validação PS2 (%1 registos errados): nada foi gerado. "
                               "Veja os erros no ecrã de validação ou com «quorvel-cli validar FICHEIRO».")
                    .arg(qMax<qint64>(contexto.registos_errados, 1)));
            c.detalhes = contexto.erros.mid(0, linhas_detalhe);
            return c;
        }
    }

    ConversaoSepa c;
    DocumentoSepa& d = c.documento;
    QStringList& rel = c.relatorio;
    // Integer division, so an incomplete last line is not counted as a record.
    const qsizetype registos = dados.size() / files::tamanho_linha_ps2;
    // registo(i) returns a view into dados without copying it, so dados must outlive every view
    // taken from it.
    auto registo = [&](qsizetype i) { return dados.sliced(i * files::tamanho_linha_ps2, files::tamanho_registo_ps2); };

    const QByteArrayView cabecalho = registo(0);
    const files::CamposCabecalhoPS2 cab = files::le_cabecalho_ps2(cabecalho);
    const int codope = QString::fromLatin1(cab.codope).toInt();
    // The code is read as a number: "08" gives 8 and means salaries, "51" is above 50 and means
    // collections, and a code that is not a number gives 0 and means suppliers.
    c.tipo_ordem = codope == 8 ? TipoOrdem::Salarios : codope > 50 ? TipoOrdem::Cobrancas : TipoOrdem::Fornecedores;
    d.tipo = c.tipo_ordem == TipoOrdem::Cobrancas ? TipoMensagem::Debito : TipoMensagem::Transferencia;
    d.salarios = c.tipo_ordem == TipoOrdem::Salarios;
    const bool debitos = d.tipo == TipoMensagem::Debito;

    // The processing date is written as yyyyMMdd. A date that does not parse is refused, because
    // it may become the execution date.
    const QDate data_cabecalho = QDate::fromString(QString::fromLatin1(cab.data), QStringLiteral("yyyyMMdd"));
    if (!data_cabecalho.isValid())
        return recusa(Recusa::Conteudo, QStringLiteral("Registo 1: a data de processamento %1 não é uma data.")
                                            .arg(app::de_cp1252(cab.data)));
    const QString nib_ordenante = QString::fromLatin1(cab.banco) + QString::fromLatin1(cab.balcao) +
                                  QString::fromLatin1(cab.conta) + QString::fromLatin1(cab.ckdg);
    // The ordering account from the header must give a valid IBAN in every kind of message, not
    // only in direct debits.
    d.iban_ordenante = banking::iban_de_nib(nib_ordenante);
    if (!banking::iban_valido(d.iban_ordenante))
        return recusa(Recusa::Conteudo,
                      QStringLiteral("Registo 1: o NIB %1 da conta do ordenante não dá um IBAN válido.").arg(nib_ordenante));

    if (debitos) {
        // An empty creditor identifier leads to one of two messages: the company has no
        // identification at all, or its identification does not have up to 6 digits.
        d.id_credor = banking::identificador_credor_sepa(empresa.id_cred.trimmed());
        if (d.id_credor.isEmpty())
            return recusa(Recusa::Empresa,
                          empresa.id_cred.trimmed().isEmpty()
                              ? QStringLiteral("A empresa %1 não tem identificação de credor: não é possível gerar "
                                               "débitos directos SEPA.")
                                    .arg(empresa.designacao.trimmed())
                              : QStringLiteral("A identificação de credor %1 da empresa não tem até 6 algarismos.")
                                    .arg(empresa.id_cred.trimmed()));
        // The signature date is required only for direct debits.
        if (!opcoes.data_assinatura.isValid())
            return recusa(Recusa::Opcoes,
                          QStringLiteral("Indique a data de assinatura dos mandatos: o ficheiro de cobranças não a tem."));
        rel.append(QStringLiteral("Identificador de credor SEPA: %1 (da identificação de credor %2 da empresa)")
                       .arg(d.id_credor, empresa.id_cred.trimmed()));
    }

    // A valid execution date from the options replaces the header date, and the report says which
    // of the two was used.
    d.data = opcoes.data_execucao.isValid() ? opcoes.data_execucao : data_cabecalho;
    const QString palavra_data = debitos ? QStringLiteral("cobrança") : QStringLiteral("execução");
    if (opcoes.data_execucao.isValid() && opcoes.data_execucao != data_cabecalho)
        rel.append(QStringLiteral("Data de %1: %2, a indicada (a data de processamento do ficheiro é %3)")
                       .arg(palavra_data, d.data.toString(Qt::ISODate), data_cabecalho.toString(Qt::ISODate)));
    else
        rel.append(QStringLiteral("Data de %1: %2, a data de processamento do ficheiro")
                       .arg(palavra_data, d.data.toString(Qt::ISODate)));
    // A date in the past is only reported. It is not refused.
    if (d.data < app::hoje())
        rel.append(QStringLiteral("A data de %1 %2 já passou: o banco pode recusar a mensagem")
                       .arg(palavra_data, d.data.toString(Qt::ISODate)));
    if (debitos) {
        // The check uses d.data, which is set above, so the comparison is made against the date
        // actually used. A signature on that same day is accepted.
        if (opcoes.data_assinatura > d.data)
            return recusa(Recusa::Opcoes, QStringLiteral("A data de assinatura dos mandatos (%1) é posterior à data de "
                                                         "cobrança (%2).")
                                              .arg(opcoes.data_assinatura.toString(Qt::ISODate),
                                                   d.data.toString(Qt::ISODate)));
        d.data_assinatura = opcoes.data_assinatura;
        rel.append(QStringLiteral("Data de assinatura dos mandatos assumida: %1 (indicada; o ficheiro não a tem)")
                       .arg(d.data_assinatura.toString(Qt::ISODate)));
        // An empty sequence defaults to RCUR and this is reported. Any other value must be one of
        // the four codes.
        if (opcoes.sequencia.isEmpty()) {
            d.sequencia = QStringLiteral("RCUR");
            rel.append(QStringLiteral("Tipo de sequência assumido: RCUR (débito recorrente)"));
        } else if (!sequencia_valida(opcoes.sequencia)) {
            return recusa(Recusa::Opcoes, QStringLiteral("Tipo de sequência inválido: %1 (FRST, RCUR, OOFF ou FNAL).")
                                              .arg(opcoes.sequencia));
        } else {
            d.sequencia = opcoes.sequencia;
        }
    }
    // An empty BIC is accepted. The banks are then written as NOTPROVIDED and the report says so.
    if (!opcoes.bic.isEmpty() && !bic_valido(opcoes.bic))
        return recusa(Recusa::Opcoes,
                      QStringLiteral("BIC inválido: %1 (8 ou 11 letras maiúsculas e algarismos).").arg(opcoes.bic));
    d.bic = opcoes.bic;
    if (d.bic.isEmpty())
        rel.append(debitos ? QStringLiteral("Sem BIC: o banco da empresa e os dos devedores são identificados só pelo "
                                            "IBAN (NOTPROVIDED)")
                           : QStringLiteral("Sem BIC: o banco da empresa é identificado só pelo IBAN (NOTPROVIDED)"));
    else if (debitos)
        rel.append(QStringLiteral("Os bancos dos devedores são identificados só pelo IBAN (NOTPROVIDED)"));
    if (d.salarios)
        rel.append(QStringLiteral("Ficheiro de salários: finalidade SALA"));

    // The ordering party's name is taken from the header first, then from the company's
    // designation, and finally the NOTPROVIDED placeholder is used.
    d.nome_ordenante = texto_sepa(files::nome_cabecalho_ps2(cabecalho), maximo_nome,
                                  QStringLiteral("Registo 1, nome do ordenante"), rel);
    if (d.nome_ordenante.isEmpty()) {
        d.nome_ordenante = texto_sepa(empresa.designacao, maximo_nome, QStringLiteral("Designação da empresa"), rel);
        rel.append(QStringLiteral("Registo 1: sem nome do ordenante; usada a designação da empresa «%1»")
                       .arg(d.nome_ordenante));
    }
    if (d.nome_ordenante.isEmpty())
        d.nome_ordenante = nao_indicado;

    // The creation time comes from the options when valid, otherwise from the current time. The
    // payment identifier adds "-1", so it is at most 33 + 2 = 35 characters.
    d.criacao = opcoes.criacao.isValid() ? opcoes.criacao : app::agora();
    d.id_mensagem = id_mensagem(nome_ficheiro, d.criacao);
    d.id_pagamento = d.id_mensagem + QStringLiteral("-1");

    // nomes is called exactly once, now that the kind is known. An empty std::function gives an
    // empty map, so every detail then gets the NOTPROVIDED name.
    const std::optional<NomesPorNib> terceiros = nomes ? nomes(c.tipo_ordem) : NomesPorNib();
    if (!terceiros)
        return recusa(Recusa::Ambiente,
                      QStringLiteral("Não foi possível ler os nomes dos %1s da empresa na Base de Dados.")
                          .arg(palavra_terceiro(c.tipo_ordem)));

    const QString palavra = palavra_terceiro(c.tipo_ordem);
    d.transacoes.reserve(size_t(qMax<qsizetype>(registos - 2, 0)));
    // The loop skips record 0, the header, and the last record, the trailer. With fewer than three
    // records it adds no transaction, which the checks after the loop refuse.
    for (qsizetype i = 1; i + 1 < registos; ++i) {
        // The record number is counted from 1, as the user sees it, so record index 1 is reported
        // as "Registo 2".
        const qint64 numero = i + 1;
        const QString onde = QStringLiteral("Registo ") + QString::number(numero);
        const files::CamposDetalhePS2 det = files::le_detalhe_ps2(registo(i));
        TransacaoSepa t;
        t.registo = numero;
        t.centimos = files::valor_digitos_ps2(det.importancia);
        // A zero amount, or an amount above 99 999 999 999 cents, is refused with the record
        // named.
        if (t.centimos < 1 || t.centimos > maximo_centimos_sepa)
            return recusa(Recusa::Conteudo, onde + QStringLiteral(": a importância %1 não cabe numa mensagem SEPA "
                                                                  "(de 0,01 a 999 999 999,99).")
                                                       .arg(formata_euros(t.centimos)));
        const QString nib = nib_de(det);
        t.iban = banking::iban_de_nib(nib);
        if (!banking::iban_valido(t.iban))
            return recusa(Recusa::Conteudo, onde + QStringLiteral(": o NIB %1 não dá um IBAN válido.").arg(nib));

        // The lookup uses the same 21-character NIB key that the names map was built with.
        const auto encontrados = terceiros->constFind(nib);
        if (encontrados != terceiros->cend()) {
            const Terceiro& primeiro = encontrados->first();
            t.nome = texto_sepa(primeiro.nome, maximo_nome, onde + QStringLiteral(", nome"), rel);
            // The plural is formed from the party word: "fornecedor" becomes "fornecedores", while
            // "cliente" and "empregado" simply add "s".
            if (encontrados->size() > 1)
                rel.append(onde + QStringLiteral(": o NIB %1 é de %2 %3; usado o nome do %4 %5")
                                      .arg(nib)
                                      .arg(encontrados->size())
                                      .arg(palavra + (palavra.endsWith(u'r') ? QStringLiteral("es") : QStringLiteral("s")),
                                           palavra, primeiro.codigo));
        }
        const QString ref1 = app::de_cp1252(det.referencia1).trimmed();
        const QString ref2 = app::de_cp1252(det.referencia2).trimmed();
        // The name stays empty when the NIB matched no party, and also when the first party's name
        // becomes empty once fitted.
        if (t.nome.isEmpty()) {
            t.nome = nao_indicado;
            rel.append(onde + QStringLiteral(": o NIB %1 não é de nenhum %2 da empresa; nome assumido «%3»")
                                  .arg(nib, palavra, t.nome));
        }

        // The creditor identification must stay the same one used for d.id_credor, so the
        // reference is checked against empresa.id_cred as well.
        if (debitos) {
            // The authorisation number is the detail's normalised reference under the company.
            if (ref1.size() != 11 || !sdd::autorizacao_consistente(ref1, empresa.id_cred.trimmed()))
                return recusa(Recusa::Conteudo,
                              onde + QStringLiteral(": a referência «%1» não é uma referência normalizada (11 "
                                                    "algarismos) da identificação de credor %2; gere o ficheiro de "
                                                    "cobranças com a empresa que a tem.")
                                         .arg(ref1, empresa.id_cred.trimmed()));
            t.mandato = ref1;
            t.texto_livre = texto_sepa(ref2, maximo_texto_livre, onde + QStringLiteral(", outra referência"), rel);
            // One line per authorisation in a collection file: the number also identifies the
            // collection from end to end.
            t.id_ponta_a_ponta = t.mandato;
        } else {
            // Each reference is cut to 35 characters before use. The identifier comes from
            // reference 1 alone, while the free text joins both references and is at most 71
            // characters.
            const QString r1 = texto_sepa(ref1, maximo_id, onde + QStringLiteral(", referência 1"), rel);
            const QString r2 = texto_sepa(ref2, maximo_id, onde + QStringLiteral(", referência 2"), rel);
            t.id_ponta_a_ponta = identificador(r1, onde + QStringLiteral(", identificação"), rel);
            t.texto_livre = (r1 + u' ' + r2).trimmed();
        }
        // An identifier emptied by the slash rules, or by a blank reference, falls back to
        // NOTPROVIDED.
        if (t.id_ponta_a_ponta.isEmpty())
            t.id_ponta_a_ponta = nao_indicado;
        // The total is added in cents, in the same units as the trailer, so the comparison below
        // is exact.
        d.total += t.centimos;
        d.transacoes.push_back(std::move(t));
    }
    // The validator compared the trailer with the details; the message repeats the same.
    const files::CamposTotalPS2 tot = files::le_total_ps2(registo(registos - 1));
    // Both the total amount and the detail count must match the trailer exactly.
    if (files::valor_digitos_ps2(tot.total) != d.total ||
        files::valor_digitos_ps2(tot.quantidade) != qint64(d.transacoes.size()))
        return recusa(Recusa::Conteudo, QStringLiteral("O registo de totais não confere com os detalhes."));
    // This check runs after the trailer check, so a file whose trailer declares zero orders passes
    // that check and is refused here.
    if (d.transacoes.empty())
        return recusa(Recusa::Conteudo, QStringLiteral("O ficheiro não tem ordens (registos de detalhe)."));
    return c;
}

ConversaoSepa converte_ficheiro(const QString& caminho, const db::EmpresaActiva& empresa, const OpcoesSepa& opcoes,
                                const std::function<std::optional<NomesPorNib>(TipoOrdem)>& nomes) {
    // QFileInfo follows links, so a link to a regular file passes both this check and the isFile
    // check.
    const QFileInfo info(caminho);
    if (!info.exists())
        return recusa(Recusa::Ficheiro, QStringLiteral("O ficheiro %1 não existe.").arg(caminho));
    // A FIFO or a device would block or never end; only files are read.
    if (!info.isFile())
        return recusa(Recusa::Ficheiro, QStringLiteral("%1 não é um ficheiro comum.").arg(caminho));
    if (info.size() > maximo_ficheiro)
        return recusa(Recusa::Ficheiro,
                      QStringLiteral("O ficheiro %1 é grande demais (mais de 256 MiB) para uma ordem PS2.").arg(caminho));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return recusa(Recusa::Ficheiro, QStringLiteral("Não foi possível ler o ficheiro %1: %2")
                                            .arg(caminho, app::em_portugues(f.errorString())));
    // At most one byte beyond the limit is read, which bounds memory even if the file grew after
    // its size was checked.
    const QByteArray dados = f.read(maximo_ficheiro + 1);
    if (f.error() != QFileDevice::NoError)
        return recusa(Recusa::Ficheiro, QStringLiteral("Não foi possível ler o ficheiro %1: %2")
                                            .arg(caminho, app::em_portugues(f.errorString())));
    // Only the file's name, not its full path, is used in the message identifiers.
    return converte_ps2(dados, info.fileName(), empresa, opcoes, nomes);
}

} // namespace quorvel::sepa
