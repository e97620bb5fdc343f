-- Listed advances that add up to 0: advance 2521 of 0,00 whose occurrence
-- (01/03) compensates 0 - 0 - 0 = 0; settled (0 >= 0), so listed with
-- "Compensados".
SELECT teste.adiantamento(2521, 0.00, '2024-02-10');
SELECT teste.ocorrencia(1, 2521, 'SEM VALOR', '01/03/2024');
