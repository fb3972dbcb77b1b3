@shader V vertex
@shader V vertex
