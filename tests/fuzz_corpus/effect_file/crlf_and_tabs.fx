@
@technique	T
