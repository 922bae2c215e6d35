package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public static function f0(param1:int) : int
		{
			var _loc_2:int = -3 + param1;
			var _loc_3:int = -2;
			var _loc_4:int = 2;
			var _loc_5:int = 7;
			trace((((("f0 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
			if(_loc_3 >= _loc_3)
			{
			}
			trace("f0 j1 " + (_loc_4 - _loc_4));
			trace((((("f0 b1 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
			_loc_4 = (_loc_4 * 3) % 101;
			_loc_2 = _loc_2 ^ 12;
			trace((((("f0 b3 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
			_loc_4++;
			_loc_2 = (_loc_2 * 3) % 101;
			if(!(_loc_3 & 1))
			{
				trace((((("f0 b4 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
				throw 102;
				while(true)
				{
					_loc_5--;
					if(_loc_5 > 0)
					{
						trace((((("f0 b5 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
						_loc_3 = _loc_3 ^ 3;
						return _loc_2;
						while(true)
						{
							_loc_2 = ;
							_loc_5--;
							if(_loc_5 <= 0)
							{
								break;
							}
							trace((((("f0 b6 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
							_loc_2 = _loc_2 ^ 11;
							try
							{
								trace((((("f0 b7 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
								_loc_3--;
							}
						}
					}
				}
				catch(e:*)
				{
					trace("f0 h12 " + e);
					_loc_4++;
					_loc_4--;
					trace((((("f0 fuel " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
					return _loc_2;
				}
			}
		}

		public function Test()
		{
			super();
			try
			{
				trace("r0 " + f0(11));
			}
			catch(e:*)
			{
				trace("x0 " + e);
			}
			try
			{
				trace("r1 " + f0(6));
			}
			catch(e:*)
			{
				trace("x1 " + e);
			}
			trace("end");
		}
	}
}
