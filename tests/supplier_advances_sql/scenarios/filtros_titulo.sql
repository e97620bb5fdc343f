-- Title filters. Commitments: 2101 cost line on 9001, 2102 on 9002, 2103 a
-- line without a commitment (and an occurrence settling it on 01/04), 2104 a
-- line on commitment 9999 that does not exist, 2105 no cost line at all.
-- Others: 2106 rejected (SITUACAO_APROVACAO 'R'), 2107 approval state null,
-- 2108 not an advance (ORIGEM 'M'), 2109 in company 903 (not permitted),
-- 2110 in company 902, 2111 paid on the first day of the period at midnight,
-- 2112 paid on the last day at 10:00 (later than the bound date).
SELECT teste.adiantamento(2101, 100.00, '2024-02-10', p_empenho => 9001);
SELECT teste.adiantamento(2102, 100.00, '2024-02-11', p_empenho => 9002);
SELECT teste.adiantamento(2103, 100.00, '2024-02-12', p_empenho => NULL);
SELECT teste.ocorrencia(1, 2103, 'ACERTO', '01/04/2024');
SELECT teste.adiantamento(2104, 100.00, '2024-02-13', p_empenho => 9999);
SELECT teste.adiantamento(2105, 100.00, '2024-02-14', p_custo => false);
SELECT teste.adiantamento(2106, 100.00, '2024-02-15', p_situacao => 'R');
SELECT teste.adiantamento(2107, 100.00, '2024-02-16', p_situacao => NULL);
SELECT teste.adiantamento(2108, 100.00, '2024-02-17', p_origem => 'M');
SELECT teste.adiantamento(2109, 100.00, '2024-02-18', p_empresa => 903);
SELECT teste.adiantamento(2110, 100.00, '2024-02-19', p_empresa => 902);
SELECT teste.adiantamento(2111, 100.00, '2024-01-01 00:00:00');
SELECT teste.adiantamento(2112, 100.00, '2024-12-31 10:00:00');
