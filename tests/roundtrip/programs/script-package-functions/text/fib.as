package text {
    public function fib(n:uint):uint {
        return n < 2 ? n : fib(n - 1) + fib(n - 2);
    }
}
