package errors {
    public class QuotaError extends Error {
        public var used:int;

        public function QuotaError(used:int) {
            super("quota exceeded", 42);
            this.used = used;
        }
    }
}
