package bank {
    public class VaultBox extends Vault {
        private var secret:String = "box-own";

        override protected function peek():int {
            return super.peek() * 2;
        }

        public function reveal():String {
            guarded += "+";
            return secret + " " + guarded + " " + peek() + " " + PREFIX;
        }
    }
}
