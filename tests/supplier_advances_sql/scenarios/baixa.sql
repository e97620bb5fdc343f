-- Write-off types. 902 = TIPO 'N' with PAGAR 1; 903 = TIPO 'N' with PAGAR
-- null (reads as 0); 901 = an ordinary payment.
-- 1901: pending, type 902.  1902: settled (instalment 500 of 500), type 902.
-- 1903: pending, type 903.  1904: pending, type 901.
SELECT teste.adiantamento(1901, 100.00, '2024-02-10', p_tipo_baixa => 902);
SELECT teste.adiantamento(1902, 500.00, '2024-02-11', p_tipo_baixa => 902);
SELECT teste.nota(3902, 91, 500.00, '2024-02-25', '2024-03-01');
SELECT teste.parcela(3902, 1, 1902, 500.00);
SELECT teste.adiantamento(1903, 300.00, '2024-02-12', p_tipo_baixa => 903);
SELECT teste.adiantamento(1904, 400.00, '2024-02-13', p_tipo_baixa => 901);
