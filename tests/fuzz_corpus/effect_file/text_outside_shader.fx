void main() {}
@technique T
