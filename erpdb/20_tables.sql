-- Tables of the stand-in ERP database. Types follow the Oracle originals:
-- NUMBER -> numeric, VARCHAR2 -> varchar, DATE -> timestamp(0) (an Oracle DATE
-- keeps the time of day). Identifiers are unquoted so upper-case SQL resolves.

------------------------------------------------------------------------------
-- vorta: session, company context, configuration
------------------------------------------------------------------------------

-- Parameters the host hands over to the plug-ins of one connection
-- ('*BDE*' + parameter name, its value, its position in the list).
CREATE TABLE vorta.vorta_session (
  name     varchar(100) NOT NULL,
  c_value  varchar(2000),
  n_value  numeric
);
CREATE INDEX vorta_session_name_ix ON vorta.vorta_session (name);

-- One row: system-wide settings.
CREATE TABLE vorta.config_vorta (
  id_config_vorta  numeric(1) PRIMARY KEY DEFAULT 1 CHECK (id_config_vorta = 1),
  moeda_nacional   numeric(4) NOT NULL,   -- index code of the national currency
  nome_sistema     varchar(60)
);

-- Companies a database login may work with (login names in upper case,
-- as Oracle reports USER).
CREATE TABLE vorta.usuario_empresa (
  usuario         varchar(60) NOT NULL,
  codigo_empresa  numeric(4)  NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);

-- Readable messages for raw database error texts: the first pattern (POSIX
-- regular expression, case-insensitive, lowest ordem first) that matches the
-- text gives the message; %1 in the message is the pattern's first group.
CREATE TABLE vorta.erro_mensagem (
  id_erro_mensagem  numeric(6) PRIMARY KEY,
  ordem             numeric(6) NOT NULL,
  padrao            varchar(400) NOT NULL,
  mensagem          varchar(2000) NOT NULL
);
CREATE INDEX erro_mensagem_ordem_ix ON vorta.erro_mensagem (ordem);

------------------------------------------------------------------------------
-- vorta_fis: companies, accounting inconsistencies
------------------------------------------------------------------------------

CREATE TABLE vorta_fis.empresa (
  codigo_empresa  numeric(4) PRIMARY KEY,
  razao_social    varchar(100) NOT NULL,
  nome_fantasia   varchar(60),
  cgc             varchar(18),
  cidade          varchar(60),
  uf              varchar(2),
  logotipo        bytea                 -- Windows bitmap file
);

-- Inconsistencies of a failed accounting posting, as recorded for the user.
CREATE TABLE vorta_fis.inconsistencia_contabilizacao (
  codigo_empresa  numeric(4),
  data            timestamp(0) without time zone,
  chave           numeric(12),
  especie         varchar(40),
  documento       varchar(40),
  descricao_erro  varchar(4000)
);

-- The accounting package's pending list, per database session (the Oracle
-- package keeps it in session memory). Unlogged: scratch data.
CREATE UNLOGGED TABLE vorta_fis.inconsistencia_pendente (
  id_inconsistencia_pendente  bigserial PRIMARY KEY,
  sessao                      varchar(60) NOT NULL,
  codigo_empresa              numeric(4),
  data                        timestamp(0) without time zone,
  chave                       numeric(12),
  especie                     varchar(40),
  documento                   varchar(40),
  descricao_erro              varchar(4000)
);
CREATE INDEX inconsistencia_pendente_sessao_ix ON vorta_fis.inconsistencia_pendente (sessao);

------------------------------------------------------------------------------
-- vorta_ger: commitments
------------------------------------------------------------------------------

CREATE TABLE vorta_ger.grupo_empenho (
  codigo_grupo_empenho  numeric(6) PRIMARY KEY,
  descricao             varchar(100) NOT NULL
);

CREATE TABLE vorta_ger.empenho (
  codigo_empenho           numeric(9) PRIMARY KEY,
  descricao                varchar(100) NOT NULL,
  ativo                    numeric(1) NOT NULL DEFAULT 1,                 -- 1 active, 0 inactive
  tipo_empenho_financeiro  numeric(1) NOT NULL DEFAULT 1,                 -- 1 enabled for finance
  codigo_grupo_empenho     numeric(6) REFERENCES vorta_ger.grupo_empenho,
  conta_contabil           varchar(20)
);
CREATE INDEX empenho_grupo_ix ON vorta_ger.empenho (codigo_grupo_empenho);

------------------------------------------------------------------------------
-- vorta_mat: suppliers, purchase orders, incoming invoices
------------------------------------------------------------------------------

CREATE TABLE vorta_mat.fornecedor (
  codigo_fornecedor  numeric(9) PRIMARY KEY,
  razao_social       varchar(100) NOT NULL,
  nome_fantasia      varchar(60),
  cgc                varchar(18),          -- CNPJ, formatted 99.999.999/9999-99
  cgc_matriz         varchar(18),          -- CNPJ of the head office
  cidade             varchar(60),
  uf                 varchar(2)
);
CREATE INDEX fornecedor_cgc_ix ON vorta_mat.fornecedor (cgc);
CREATE INDEX fornecedor_cgc_matriz_ix ON vorta_mat.fornecedor (cgc_matriz);
CREATE INDEX fornecedor_razao_social_ix ON vorta_mat.fornecedor (razao_social);

------------------------------------------------------------------------------
-- vorta_ven: sales orders (needed by purchase orders)
------------------------------------------------------------------------------

CREATE TABLE vorta_ven.ordem_venda (
  id_ordem_venda                 numeric(12) PRIMARY KEY,
  codigo_empresa                 numeric(4) NOT NULL REFERENCES vorta_fis.empresa,
  numero_referencia_frigorifico  varchar(30),   -- contract reference
  descricao                      varchar(100),
  data_emissao                   timestamp(0) without time zone
);
CREATE INDEX ordem_venda_empresa_ix ON vorta_ven.ordem_venda (codigo_empresa);

CREATE TABLE vorta_mat.ordem_compra (
  ano_ordem_compra     numeric(4) NOT NULL,
  numero_ordem_compra  numeric(9) NOT NULL,
  codigo_empresa       numeric(4) NOT NULL REFERENCES vorta_fis.empresa,
  codigo_fornecedor    numeric(9) NOT NULL REFERENCES vorta_mat.fornecedor,
  id_ordem_venda       numeric(12) REFERENCES vorta_ven.ordem_venda,
  data_emissao         timestamp(0) without time zone,
  situacao             varchar(1) DEFAULT 'A' CHECK (situacao IN ('A', 'F', 'C')), -- open, closed, cancelled
  valor_total          numeric(15,2),
  PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);
CREATE INDEX ordem_compra_numero_ix ON vorta_mat.ordem_compra (numero_ordem_compra);
CREATE INDEX ordem_compra_empresa_ix ON vorta_mat.ordem_compra (codigo_empresa);
CREATE INDEX ordem_compra_fornecedor_ix ON vorta_mat.ordem_compra (codigo_fornecedor);
CREATE INDEX ordem_compra_ordem_venda_ix ON vorta_mat.ordem_compra (id_ordem_venda);

CREATE TABLE vorta_mat.nota_entrada (
  sequencial_nota_entrada  numeric(12) PRIMARY KEY,
  codigo_empresa           numeric(4) NOT NULL REFERENCES vorta_fis.empresa,
  codigo_fornecedor        numeric(9) NOT NULL REFERENCES vorta_mat.fornecedor,
  nota_entrada             numeric(9) NOT NULL,    -- invoice number
  serie                    varchar(3),
  data_emissao             timestamp(0) without time zone,
  data_entrada             timestamp(0) without time zone,
  valor_total              numeric(15,2)
);
CREATE INDEX nota_entrada_empresa_ix ON vorta_mat.nota_entrada (codigo_empresa);
CREATE INDEX nota_entrada_fornecedor_ix ON vorta_mat.nota_entrada (codigo_fornecedor);

------------------------------------------------------------------------------
-- vorta_fin: indexes, payables, receivables, advances
------------------------------------------------------------------------------

-- Currency / monetary indexes (1 = Real, 2 = US dollar, ...).
CREATE TABLE vorta_fin.indice (
  codigo_indice  numeric(4) PRIMARY KEY,
  descricao      varchar(60) NOT NULL,
  simbolo        varchar(5)
);

ALTER TABLE vorta.config_vorta
  ADD FOREIGN KEY (moeda_nacional) REFERENCES vorta_fin.indice;

-- Value of an index from a date on (one row per quoted day).
CREATE TABLE vorta_fin.cotacao_indice (
  codigo_indice  numeric(4) NOT NULL REFERENCES vorta_fin.indice,
  data           timestamp(0) without time zone NOT NULL,
  valor          numeric(18,6) NOT NULL,
  PRIMARY KEY (codigo_indice, data)
);

-- Write-off types of payables. TIPO 'N' = write-off without a real payment;
-- PAGAR 1 = the type still counts as to be paid.
CREATE TABLE vorta_fin.tipo_baixa (
  codigo_tipo_baixa  numeric(4) PRIMARY KEY,
  descricao          varchar(60) NOT NULL,
  tipo               varchar(1),
  pagar              numeric(1)
);

-- Kinds of occurrences that can be recorded on a payable.
CREATE TABLE vorta_fin.ocorrencia_pagar (
  id_ocorrencia_pagar  numeric(6) PRIMARY KEY,
  descricao            varchar(60) NOT NULL
);

-- Per-company finance parameters.
CREATE TABLE vorta_fin.parametros (
  codigo_empresa           numeric(4) PRIMARY KEY REFERENCES vorta_fis.empresa,
  ocorrencia_adiantamento  numeric(6) REFERENCES vorta_fin.ocorrencia_pagar  -- occurrence that compensates an advance
);

-- Payable titles. ORIGEM 'A' = supplier advance, 'N' = from an incoming
-- invoice, 'M' = manual. SITUACAO_APROVACAO 'A' approved, 'P' pending, 'R' rejected.
CREATE TABLE vorta_fin.titulo_pagar (
  sequencial_titulo_pagar  numeric(12) PRIMARY KEY,
  codigo_empresa           numeric(4) NOT NULL REFERENCES vorta_fis.empresa,
  codigo_fornecedor        numeric(9) NOT NULL REFERENCES vorta_mat.fornecedor,
  numero_titulo            varchar(20) NOT NULL,
  origem                   varchar(1) NOT NULL CHECK (origem IN ('A', 'N', 'M')),
  situacao_aprovacao       varchar(1) CHECK (situacao_aprovacao IN ('A', 'P', 'R')),
  data_emissao             timestamp(0) without time zone,
  data_vencimento          timestamp(0) without time zone,
  data_baixa               timestamp(0) without time zone,   -- payment (write-off) date
  valor                    numeric(15,2) NOT NULL,
  codigo_indice            numeric(4) NOT NULL REFERENCES vorta_fin.indice,
  valor_fechamento_cambio  numeric(15,6) DEFAULT 0,          -- closing exchange rate, 0 = none
  sequencial_nota_entrada  numeric(12) REFERENCES vorta_mat.nota_entrada,
  codigo_tipo_baixa        numeric(4) REFERENCES vorta_fin.tipo_baixa,
  observacao               varchar(200)
);
CREATE INDEX titulo_pagar_origem_baixa_ix ON vorta_fin.titulo_pagar (origem, data_baixa);
CREATE INDEX titulo_pagar_empresa_ix ON vorta_fin.titulo_pagar (codigo_empresa, data_baixa);
CREATE INDEX titulo_pagar_fornecedor_ix ON vorta_fin.titulo_pagar (codigo_fornecedor);
CREATE INDEX titulo_pagar_nota_ix ON vorta_fin.titulo_pagar (sequencial_nota_entrada);
CREATE INDEX titulo_pagar_tipo_baixa_ix ON vorta_fin.titulo_pagar (codigo_tipo_baixa);

-- Instalments of incoming invoices; SEQUENCIAL_TITULO_PAGAR is the advance
-- that paid the instalment, when one did.
CREATE TABLE vorta_mat.vencimentos_nota (
  sequencial_nota_entrada  numeric(12) NOT NULL REFERENCES vorta_mat.nota_entrada,
  parcela                  numeric(3) NOT NULL,
  data_vencimento          timestamp(0) without time zone,
  valor                    numeric(15,2) NOT NULL,
  sequencial_titulo_pagar  numeric(12) REFERENCES vorta_fin.titulo_pagar,
  valor_pago               numeric(15,2),
  PRIMARY KEY (sequencial_nota_entrada, parcela)
);
CREATE INDEX vencimentos_nota_titulo_ix ON vorta_mat.vencimentos_nota (sequencial_titulo_pagar);

-- Cost allocation lines of a payable. CODIGO_EMPENHO is not a foreign key:
-- lines without a commitment, or with one since removed, exist in the field.
CREATE TABLE vorta_fin.custo_titulo_pagar (
  id_custo_titulo_pagar    numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar  numeric(12) NOT NULL REFERENCES vorta_fin.titulo_pagar,
  codigo_empenho           numeric(9),
  centro_custo             varchar(20),
  valor                    numeric(15,2)
);
CREATE INDEX custo_titulo_pagar_titulo_ix ON vorta_fin.custo_titulo_pagar (sequencial_titulo_pagar, codigo_empenho);
CREATE INDEX custo_titulo_pagar_empenho_ix ON vorta_fin.custo_titulo_pagar (codigo_empenho);

-- Advance records of an advance payable: the amount and the purchase order.
CREATE TABLE vorta_fin.adiantamento_fornecedor (
  id_adiantamento_fornecedor  numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar     numeric(12) NOT NULL REFERENCES vorta_fin.titulo_pagar,
  codigo_empresa              numeric(4) NOT NULL REFERENCES vorta_fis.empresa,
  codigo_fornecedor           numeric(9) NOT NULL REFERENCES vorta_mat.fornecedor,
  valor_adiantamento          numeric(15,2),
  ano_ordem_compra            numeric(4),
  numero_ordem_compra         numeric(9),
  data_adiantamento           timestamp(0) without time zone,
  observacao                  varchar(200),
  FOREIGN KEY (ano_ordem_compra, numero_ordem_compra) REFERENCES vorta_mat.ordem_compra
);
CREATE INDEX adiantamento_fornecedor_titulo_ix ON vorta_fin.adiantamento_fornecedor (sequencial_titulo_pagar);
CREATE INDEX adiantamento_fornecedor_oc_ix ON vorta_fin.adiantamento_fornecedor (ano_ordem_compra, numero_ordem_compra);

-- Receivable titles (here: suppliers paying advances back).
CREATE TABLE vorta_fin.titulo_receber (
  sequencial_titulo_receber  numeric(12) PRIMARY KEY,
  codigo_empresa             numeric(4) NOT NULL REFERENCES vorta_fis.empresa,
  codigo_fornecedor          numeric(9) REFERENCES vorta_mat.fornecedor,  -- debtor, when a supplier
  numero_titulo              varchar(20) NOT NULL,
  data_emissao               timestamp(0) without time zone,
  data_vencimento            timestamp(0) without time zone,
  valor                      numeric(15,2) NOT NULL,
  codigo_indice              numeric(4) NOT NULL REFERENCES vorta_fin.indice,
  valor_fechamento_cambio    numeric(15,6) DEFAULT 0,
  observacao                 varchar(200)
);
CREATE INDEX titulo_receber_empresa_ix ON vorta_fin.titulo_receber (codigo_empresa);
CREATE INDEX titulo_receber_fornecedor_ix ON vorta_fin.titulo_receber (codigo_fornecedor);

-- Receipts of receivable titles (partial or total).
CREATE TABLE vorta_fin.baixa_titulo_receber (
  id_baixa_titulo_receber    numeric(12) PRIMARY KEY,
  sequencial_titulo_receber  numeric(12) NOT NULL REFERENCES vorta_fin.titulo_receber,
  data_baixa                 timestamp(0) without time zone NOT NULL,
  valor_baixa                numeric(15,2) NOT NULL
);
CREATE INDEX baixa_titulo_receber_titulo_ix ON vorta_fin.baixa_titulo_receber (sequencial_titulo_receber, data_baixa) INCLUDE (valor_baixa);

-- Link of an advance record to the receivable that reimburses it.
CREATE TABLE vorta_fin.adiantamento_resarcimento (
  id_adiantamento_resarcimento  numeric(12) PRIMARY KEY,
  id_adiantamento_fornecedor    numeric(12) NOT NULL REFERENCES vorta_fin.adiantamento_fornecedor,
  sequencial_titulo_receber     numeric(12) NOT NULL REFERENCES vorta_fin.titulo_receber
);
CREATE INDEX adiantamento_resarcimento_af_ix ON vorta_fin.adiantamento_resarcimento (id_adiantamento_fornecedor);
CREATE INDEX adiantamento_resarcimento_tr_ix ON vorta_fin.adiantamento_resarcimento (sequencial_titulo_receber);

-- Payment transactions of payables (one date, possibly several payments).
CREATE TABLE vorta_fin.transacao_titulo_pagar (
  id_transacao_titulo_pagar  numeric(12) PRIMARY KEY,
  data                       timestamp(0) without time zone NOT NULL,
  historico                  varchar(200)
);

-- Other payables paid with an advance: SEQUENCIAL_TITULO_ADIANTAMENTO is the
-- advance, SEQUENCIAL_TITULO_PAGAR the payable paid with it.
CREATE TABLE vorta_fin.pagamento_tit_com_adiantamento (
  id_pagamento_tit_com_adiant     numeric(12) PRIMARY KEY,
  sequencial_titulo_adiantamento  numeric(12) NOT NULL REFERENCES vorta_fin.titulo_pagar,
  sequencial_titulo_pagar         numeric(12) NOT NULL REFERENCES vorta_fin.titulo_pagar,
  valor_pago                      numeric(15,2) NOT NULL,
  id_transacao_titulo_pagar       numeric(12) NOT NULL REFERENCES vorta_fin.transacao_titulo_pagar
);
CREATE INDEX pagamento_tit_com_adiant_adiant_ix ON vorta_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento);
CREATE INDEX pagamento_tit_com_adiant_titulo_ix ON vorta_fin.pagamento_tit_com_adiantamento (sequencial_titulo_pagar);
CREATE INDEX pagamento_tit_com_adiant_trans_ix ON vorta_fin.pagamento_tit_com_adiantamento (id_transacao_titulo_pagar);

-- Occurrences recorded on payables. For the advance-compensation occurrence
-- COMPLEMENTO holds the compensation date as text ('DD.MM.YYYY').
CREATE TABLE vorta_fin.historico_ocorrencia (
  id_historico_ocorrencia  numeric(12) PRIMARY KEY,
  sequencial_titulo_pagar  numeric(12) NOT NULL REFERENCES vorta_fin.titulo_pagar,
  id_ocorrencia_pagar      numeric(6) NOT NULL REFERENCES vorta_fin.ocorrencia_pagar,
  data                     timestamp(0) without time zone,
  observacao               varchar(200),
  complemento              varchar(60),
  usuario                  varchar(60)
);
CREATE INDEX historico_ocorrencia_titulo_ix ON vorta_fin.historico_ocorrencia (sequencial_titulo_pagar, id_ocorrencia_pagar);
CREATE INDEX historico_ocorrencia_ocorrencia_ix ON vorta_fin.historico_ocorrencia (id_ocorrencia_pagar);

------------------------------------------------------------------------------
-- vorta_ven: travel advances
------------------------------------------------------------------------------

-- Advances paid for a trip (drivers' expenses); they are tracked elsewhere.
CREATE TABLE vorta_ven.adiantamento_viagem (
  id_adiantamento_viagem      numeric(12) PRIMARY KEY,
  id_adiantamento_fornecedor  numeric(12) NOT NULL REFERENCES vorta_fin.adiantamento_fornecedor,
  codigo_empresa              numeric(4) NOT NULL REFERENCES vorta_fis.empresa,
  numero_viagem               numeric(9),
  motorista                   varchar(60),
  destino                     varchar(60),
  data_saida                  timestamp(0) without time zone
);
CREATE INDEX adiantamento_viagem_af_ix ON vorta_ven.adiantamento_viagem (id_adiantamento_fornecedor);

------------------------------------------------------------------------------
-- Key generators of the tables the ERP's programs insert into
------------------------------------------------------------------------------

CREATE SEQUENCE vorta_fin.seq_titulo_pagar OWNED BY vorta_fin.titulo_pagar.sequencial_titulo_pagar;
ALTER TABLE vorta_fin.titulo_pagar ALTER sequencial_titulo_pagar SET DEFAULT nextval('vorta_fin.seq_titulo_pagar');
CREATE SEQUENCE vorta_fin.seq_titulo_receber OWNED BY vorta_fin.titulo_receber.sequencial_titulo_receber;
ALTER TABLE vorta_fin.titulo_receber ALTER sequencial_titulo_receber SET DEFAULT nextval('vorta_fin.seq_titulo_receber');
CREATE SEQUENCE vorta_fin.seq_adiantamento_fornecedor OWNED BY vorta_fin.adiantamento_fornecedor.id_adiantamento_fornecedor;
ALTER TABLE vorta_fin.adiantamento_fornecedor ALTER id_adiantamento_fornecedor SET DEFAULT nextval('vorta_fin.seq_adiantamento_fornecedor');
CREATE SEQUENCE vorta_fin.seq_historico_ocorrencia OWNED BY vorta_fin.historico_ocorrencia.id_historico_ocorrencia;
ALTER TABLE vorta_fin.historico_ocorrencia ALTER id_historico_ocorrencia SET DEFAULT nextval('vorta_fin.seq_historico_ocorrencia');
CREATE SEQUENCE vorta_mat.seq_nota_entrada OWNED BY vorta_mat.nota_entrada.sequencial_nota_entrada;
ALTER TABLE vorta_mat.nota_entrada ALTER sequencial_nota_entrada SET DEFAULT nextval('vorta_mat.seq_nota_entrada');
