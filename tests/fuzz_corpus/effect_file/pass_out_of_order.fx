@shader V vertex
void main() { gl_Position = vec4(0.0); }
@shader F fragment
void main() { fxTarget0 = vec4(1.0); }
@technique T
@pass 1 V F
