@technique Lonely
