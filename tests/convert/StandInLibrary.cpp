// A library named like libzip that has none of its functions: what the
// converter meets where libzip is missing or is something else.

extern "C" int rezeptaStandIn() {
    return 0;
}
