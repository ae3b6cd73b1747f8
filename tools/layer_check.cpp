// The empty program that a layer's whole archive is linked into: it builds
// only when everything the layer calls is in the layer or below it.
int main() { return 0; }
