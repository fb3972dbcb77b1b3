@shader V geometry
