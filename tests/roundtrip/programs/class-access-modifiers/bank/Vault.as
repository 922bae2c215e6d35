package bank {
    public class Vault {
        private var secret:int = 42;
        protected var guarded:String = "g";
        internal var shared:Number = 1.5;
        public var open:Boolean = true;
        private static var vaults:int = 0;
        protected static const PREFIX:String = "V";

        public function Vault() {
            vaults++;
        }

        private function hidden(x:int):int {
            return secret + x;
        }

        protected function peek():int {
            return hidden(1);
        }

        internal function audit():String {
            return PREFIX + vaults + ":" + secret;
        }

        public function compare(other:Vault):Boolean {
            return other.secret == secret;
        }

        public function setSecret(v:int):void {
            secret = v;
        }
    }
}
