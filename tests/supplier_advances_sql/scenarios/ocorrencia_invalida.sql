-- An advance-compensation occurrence whose complement is not a date.
SELECT teste.adiantamento(2801, 100.00, '2024-02-10');
SELECT teste.ocorrencia(1, 2801, 'ACERTO', 'A COMBINAR');
